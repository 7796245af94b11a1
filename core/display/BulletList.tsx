export function BulletList({ items }: { items: readonly string[] | null | undefined }) {
  if (!items || items.length === 0) return <p className="muted-line">暂无真实分析内容</p>;
  return (
    <ul className="bullet-list">
      {items.map((text, i) => (
        <li key={i}>{text}</li>
      ))}
    </ul>
  );
}
