export function LoadingView() {
  return (
    <div className="loading-view" role="status">
      <svg className="loading-icon" viewBox="0 0 24 24" width="22" height="22" aria-hidden="true">
        <path
          d="M20 12a8 8 0 1 1-2.34-5.66M20 4v4.5h-4.5"
          fill="none"
          stroke="currentColor"
          strokeWidth="2"
          strokeLinecap="round"
          strokeLinejoin="round"
        />
      </svg>
      <span>正在加载真实数据…</span>
    </div>
  );
}
