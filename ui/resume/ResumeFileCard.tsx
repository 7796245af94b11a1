import { guardedPress } from '../../core/actions/useInFlight';
import { Icon } from '../../core/display/icons';
import type { ResumeRecord } from './resume';
import { hasFile, parseStatusText } from './resumeRules';

function UploadIcon() {
  return (
    <svg
      width={16}
      height={16}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d="M12 16V4M7 9l5-5 5 5M4 16v4h16v-4" />
    </svg>
  );
}

export interface ResumeFileCardProps {
  resume: ResumeRecord | undefined;
  busy: boolean;
  /** This card's fill is the work running. */
  filling: boolean;
  /** A file is being picked or sent. */
  uploading: boolean;
  /** The service is still recognising the file's text. */
  reading: boolean;
  onPreview: () => void;
  onSmartFill: () => void;
  onUpload: () => void;
}

export function ResumeFileCard({
  resume,
  busy,
  filling,
  uploading,
  reading,
  onPreview,
  onSmartFill,
  onUpload,
}: ResumeFileCardProps) {
  return (
    <section className="panel resume-file-card">
      <div className="resume-file-heading">
        {resume ? (
          <>
            <span className="resume-file-icon">
              <Icon name="document" size={26} />
            </span>
            <div className="resume-file-text">
              <h3 className="resume-file-name">{resume.name}</h3>
              <p className="resume-file-status">解析状态：{parseStatusText(resume.status)}</p>
              {reading && (
                <p className="resume-file-reading" aria-live="polite">
                  正在识别图片文字…
                </p>
              )}
            </div>
          </>
        ) : (
          <div className="resume-file-text">
            <h3 className="resume-file-name">现有简历文件</h3>
            <p className="resume-file-status">支持 PDF、PNG、JPG，最大 20MB</p>
          </div>
        )}
      </div>
      <div className="resume-file-actions">
        {resume && (
          <button type="button" className="btn-secondary" disabled={!hasFile(resume)} onClick={onPreview}>
            预览
          </button>
        )}
        {resume?.status === 'uploaded' && (
          <button type="button" className="btn-secondary" {...guardedPress(busy, onSmartFill, filling)}>
            解析并填充
          </button>
        )}
        {/* Open while a fill or an analysis runs: the user may pick a newer file at any time. */}
        <button
          type="button"
          className="btn-primary resume-upload-button"
          {...guardedPress(false, onUpload, uploading)}
        >
          <UploadIcon />
          {resume ? '替换文件' : '上传文件'}
        </button>
      </div>
    </section>
  );
}
