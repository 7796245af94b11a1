import type { SVGProps } from 'react';
import { LineIcon } from '../../../core/display/icons';

// The room's own line icons, drawn like the shell's on a 24-unit grid.
const PATHS = {
  camera: 'M3.5 7.5h11v9h-11zM14.5 10.5l6-3.5v10l-6-3.5',
  send: 'M4 12 20 4l-6 16-3-7zM11 13l9-9',
  expand: 'M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5',
  shrink: 'M9 4v5H4M15 4v5h5M9 20v-5H4M15 20v-5h5',
  subtitles: 'M3.5 5.5h17v13h-17zM7 12.5h4M13 12.5h4M7 15.5h7',
  microphone: 'M12 3a3 3 0 0 1 3 3v6a3 3 0 0 1-6 0V6a3 3 0 0 1 3-3zM5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21M8.5 21h7',
} as const;

export type RoomIconName = keyof typeof PATHS;

export function RoomIcon({ name, ...rest }: { name: RoomIconName; size?: number } & SVGProps<SVGSVGElement>) {
  return <LineIcon d={PATHS[name]} {...rest} />;
}
