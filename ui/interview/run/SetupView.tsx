import { guardedPress } from '../../../core/actions/useInFlight';
import { PanelTitle } from '../../../core/display';
import type { Job } from '../../../core/jobs/job';
import { CameraView } from '../device/CameraView';
import { deviceButtonText, deviceHint } from '../device/deviceRules';
import { PermissionDialog } from '../device/PermissionDialog';
import { RoomIcon } from './icons';
import { MODE_CARDS, type InterviewMode } from './interview';
import { jobOptionLabel, needsDeviceCheck } from './interviewRules';
import { modeAfterKey } from './modeCardKeys';

export interface SetupViewProps {
  jobs: readonly Job[];
  chosenJob: string;
  onChooseJob: (id: string) => void;
  mode: InterviewMode;
  onChooseMode: (mode: InterviewMode) => void;
  busy: boolean;
  /** The service cannot transcribe: voice and video are off, and say why. */
  voiceOff: boolean;
  checkPassed: boolean;
  cameraStream: MediaStream | null;
  onCheck: () => void;
  onStart: () => void;
  permissionText: string;
  onClosePermission: () => void;
  onRetryPermission: () => void;
}

export function SetupView(props: SetupViewProps) {
  const { mode, busy, checkPassed } = props;
  const checked = needsDeviceCheck(mode);
  return (
    <div className="interview-setup">
      <div className="panel">
        <PanelTitle
          title="AI 模拟面试"
          subtitle="选择适合你的面试形式，使用真实岗位进行训练"
          action={
            <select
              className="interview-job-select"
              aria-label="面试岗位"
              value={props.chosenJob}
              onChange={(event) => props.onChooseJob(event.target.value)}
            >
              <option value="">选择面试岗位</option>
              {props.jobs.map((job) => (
                <option key={String(job.id)} value={String(job.id)}>
                  {jobOptionLabel(job)}
                </option>
              ))}
            </select>
          }
        />
        <div
          className="interview-mode-cards"
          role="radiogroup"
          aria-label="面试形式"
          onKeyDown={(event) => {
            const next = modeAfterKey(mode, event.key);
            if (next === null) return;
            event.preventDefault();
            if (busy || (props.voiceOff && next !== 'text')) return;
            props.onChooseMode(next);
            event.currentTarget.querySelector<HTMLElement>(`[data-mode="${next}"]`)?.focus();
          }}
        >
          {/* One Tab stop for the group, on the chosen card; arrows move the choice. */}
          {MODE_CARDS.map((card) => {
            const off = props.voiceOff && card.mode !== 'text';
            return (
              <button
                key={card.mode}
                type="button"
                role="radio"
                aria-checked={card.mode === mode}
                data-mode={card.mode}
                tabIndex={card.mode === mode ? 0 : -1}
                aria-disabled={busy || off || undefined}
                className={`interview-mode-card${card.mode === mode ? ' interview-mode-card-chosen' : ''}${off ? ' interview-mode-card-off' : ''}`}
                onClick={() => {
                  if (!busy && !off) props.onChooseMode(card.mode);
                }}
              >
                <span className="interview-mode-title">{card.title}</span>
                <span className="interview-mode-text">{card.text}</span>
                {off && <span className="interview-mode-off">语音识别服务未配置，暂不能语音作答</span>}
              </button>
            );
          })}
        </div>
        {checked && <p className="interview-device-hint">{deviceHint(mode)}</p>}
        {checked && mode === 'video' && checkPassed && props.cameraStream && (
          <CameraView stream={props.cameraStream} className="interview-preview">
            <span className="interview-preview-caption">
              <RoomIcon name="camera" size={16} />
              摄像头预览
            </span>
          </CameraView>
        )}
        <div className="interview-setup-actions">
          {checked && (
            <button
              type="button"
              {...guardedPress(false, props.onCheck, busy)}
              className={
                checkPassed ? 'btn-secondary interview-check interview-check-passed' : 'btn-secondary interview-check'
              }
            >
              {deviceButtonText(mode, checkPassed, busy)}
            </button>
          )}
          <button
            type="button"
            className="btn-primary interview-start"
            disabled={!busy && checked && !checkPassed}
            {...guardedPress(false, props.onStart, busy)}
          >
            {busy ? '正在准备…' : '开始模拟面试'}
          </button>
        </div>
      </div>
      <div className="panel interview-prep">
        <h4>面试前准备</h4>
        <ul>
          <li>选择与你目标一致的真实岗位，并提前熟悉岗位 JD</li>
          <li>{mode === 'video' ? '保持光线充足、摄像头平视，确认环境安静' : '建议佩戴耳机，在安静环境中完成面试'}</li>
          <li>回答请基于真实经历，尽量采用情境、行动、结果的结构表达</li>
        </ul>
      </div>
      {props.permissionText !== '' && (
        <PermissionDialog
          text={props.permissionText}
          onClose={props.onClosePermission}
          onRetry={props.onRetryPermission}
        />
      )}
    </div>
  );
}
