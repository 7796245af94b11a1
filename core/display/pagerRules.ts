export const DEFAULT_PAGE_SIZE = 8;

export function pageCount(itemCount: number, pageSize: number = DEFAULT_PAGE_SIZE): number {
  return Math.max(1, Math.ceil(itemCount / pageSize));
}

/** The items of one page; the page number is kept even when it lies past the end. */
export function pageItems<T>(items: readonly T[], page: number, pageSize: number = DEFAULT_PAGE_SIZE): T[] {
  return items.slice((page - 1) * pageSize, page * pageSize);
}
