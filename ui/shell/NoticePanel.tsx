// The notice centre lives in its own folder; the shell keeps importing it by this name.
export { NoticeCentre as NoticePanel, type NoticeCentreProps as NoticePanelProps } from './notices/NoticeCentre';
