import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Icon } from '../../core/display/icons';

interface PageErrorGuardProps {
  children: ReactNode;
  /** Switches to the jobs page; the guard is keyed by page, so the switch itself clears the failure. */
  onBackToJobs: () => void;
  /** The failed page is the jobs page: nothing to switch to, so the button tries it again. */
  onJobsPage?: boolean;
}

interface PageErrorGuardState {
  failure: unknown;
  failed: boolean;
}

/**
 * Keeps a failing page from taking the whole window down; keyed by page so a switch clears it.
 * The failure is not cleared before the switch: a switch that waits (the leave dialog of a
 * running interview) must not redraw the failed page behind it.
 */
export class PageErrorGuard extends Component<PageErrorGuardProps, PageErrorGuardState> {
  state: PageErrorGuardState = { failure: null, failed: false };

  static getDerivedStateFromError(failure: unknown): PageErrorGuardState {
    return { failure, failed: true };
  }

  componentDidCatch(failure: unknown, info: ErrorInfo) {
    // The one diagnostic line of the interface.
    console.error('Page render failed', failure, info.componentStack ?? '');
  }

  render() {
    if (!this.state.failed) return this.props.children;
    const message =
      this.state.failure instanceof Error && this.state.failure.message
        ? this.state.failure.message
        : typeof this.state.failure === 'string' && this.state.failure
          ? this.state.failure
          : '页面加载失败';
    return (
      <div className="page-error panel" role="alert">
        <div className="page-error-icon">
          <Icon name="alert" size={26} />
        </div>
        <h2>页面加载失败</h2>
        <p>{message}</p>
        <button
          type="button"
          className="btn-primary"
          onClick={() => {
            if (this.props.onJobsPage) this.setState({ failure: null, failed: false });
            else this.props.onBackToJobs();
          }}
        >
          返回岗位管理
        </button>
      </div>
    );
  }
}
