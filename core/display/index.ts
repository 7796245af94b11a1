// Shared display pieces: pages import from here.
import './theme.css';

export { MarkdownLite } from './MarkdownLite';
export { parseMarkdownLite, parseLine, parseSpans, type Block, type Span } from './markdownLiteTree';
export { shortDateTime, minutesAndSeconds, clockTime, parseDateTime } from './timeForms';
export { groupNumber } from './numberGrouping';
export { sourceLabel } from './sourceLabels';
export { buttonClass, type ButtonKind } from './buttons';
export { Pager, type PagerProps } from './Pager';
export { pageCount, pageItems, DEFAULT_PAGE_SIZE } from './pagerRules';
export { EmptyView, type EmptyViewProps } from './EmptyView';
export { LoadingView } from './LoadingView';
export { PanelTitle, type PanelTitleProps } from './PanelTitle';
export { Dialog, isOutsidePress, type DialogProps } from './Dialog';
export { DialogNoticeContext, useAnyDialogOpen } from './dialogLayers';
export { PAGE_HEADING_ATTRIBUTE } from './pageHeading';
export { HiddenPageHeading } from './HiddenPageHeading';
export { StatCard, type StatCardProps } from './StatCard';
export { DetailSection } from './DetailSection';
export { BulletList } from './BulletList';
export { BarChart } from './BarChart';
export { barChartGeometry, type Bar } from './barChartGeometry';
export { TrendChart } from './TrendChart';
export { trendChartGeometry, type TrendDay, type TrendGeometry, type Point } from './trendChartGeometry';
export { RadarChart } from './RadarChart';
export { radarChartGeometry, radarPoint, type RadarDimension, type RadarGeometry } from './radarChartGeometry';
export { ScoreRing, type ScoreRingProps } from './ScoreRing';
export { scoreRingGeometry } from './scoreRingGeometry';
