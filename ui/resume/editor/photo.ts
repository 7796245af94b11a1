import { err, ok, type Result } from '../../../core/result';

// The photo travels inside the profile on every save, so it is kept small: at most 480 px on the
// long side, as JPEG. A picture the web view cannot decode is refused and changes nothing.

export const PHOTO_MAX_SIDE = 480;
const JPEG_QUALITY = 0.85;
export const PHOTO_TYPES = 'image/png,image/jpeg';

/** The size a picture is drawn at: the long side at most `max`, proportions kept, never enlarged. */
export function photoSize(
  width: number,
  height: number,
  max: number = PHOTO_MAX_SIDE,
): { width: number; height: number } {
  const scale = Math.min(1, max / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** The chosen picture as a small JPEG data address. */
export async function downscalePhoto(file: Blob): Promise<Result<string>> {
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    return err('图片无法读取');
  }
  try {
    const { width, height } = photoSize(bitmap.width, bitmap.height);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) return err('图片无法读取');
    // JPEG has no transparency: transparent PNG areas become white rather than black.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, width, height);
    context.drawImage(bitmap, 0, 0, width, height);
    return ok(canvas.toDataURL('image/jpeg', JPEG_QUALITY));
  } finally {
    bitmap.close();
  }
}
