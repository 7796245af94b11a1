import { useEffect, useRef, type ReactNode } from 'react';

/** The camera stream, muted and mirrored, cropped to fill its box. */
export function CameraView({
  stream,
  className,
  children,
}: {
  stream: MediaStream | null;
  className?: string;
  children?: ReactNode;
}) {
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = video.current;
    if (!element) return;
    element.srcObject = stream;
    if (stream) void element.play().catch(() => undefined);
  }, [stream]);
  return (
    <div className={className ? `camera-view ${className}` : 'camera-view'}>
      <video ref={video} className="camera-video" muted playsInline autoPlay data-mirrored="true" />
      {children}
    </div>
  );
}
