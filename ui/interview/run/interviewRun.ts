import { DEFAULT_MODE, type CreatedInterview, type InterviewMode, type TranscriptEntry } from './interview';
import { subtitlesFor } from './interviewRules';

/**
 * Where the page stands: choosing (setup), testing the devices (checking), in the room
 * (running) and asked whether to end (ending). Only running and ending have a run.
 */
export type RunPhase = 'setup' | 'checking' | 'running' | 'ending';

export interface InterviewRunState {
  phase: RunPhase;
  chosenJob: string;
  mode: InterviewMode;
  /** The user picked a mode: a late answer about transcription no longer switches it to text. */
  modeChosen: boolean;
  checkPassed: boolean;
  subtitles: boolean;
  /** Whether voice answers can be transcribed; null until the service has said (or when it does not). */
  transcription: boolean | null;
  permissionText: string;
  cameraStream: MediaStream | null;
  /** One flag serialises the device check, the start, every turn and every transcription. */
  busy: boolean;
  windowFull: boolean;
  recording: boolean;
  /** The run: its record, id ('' when none), the mode it runs in, and what the client holds of it. */
  active: CreatedInterview | null;
  runId: string;
  runMode: InterviewMode;
  transcript: TranscriptEntry[];
  /** A transcribed answer waiting for the user to send or drop it. */
  pending: string;
  /** The interviewer's turn as it is being written, shown before the whole turn arrives. */
  writing: string;
  /** An interviewer turn is on its way: ending the run may stop it. */
  asking: boolean;
  elapsed: number;
}

export type RunAction =
  | { type: 'jobChosen'; job: string }
  | { type: 'modeApplied'; mode: InterviewMode; chosen: boolean }
  | { type: 'transcriptionKnown'; available: boolean | null }
  | { type: 'busy'; on: boolean }
  | { type: 'checkStarted' }
  | { type: 'checkPassed'; stream: MediaStream | null }
  | { type: 'checkFailed'; permissionText: string }
  | { type: 'permissionText'; text: string }
  | { type: 'camera'; stream: MediaStream | null }
  | {
      type: 'runStarted';
      run: CreatedInterview;
      id: string;
      mode: InterviewMode;
      transcript: TranscriptEntry[];
      elapsed: number;
    }
  | { type: 'transcriptShown'; transcript: TranscriptEntry[] }
  | { type: 'answerSent'; text: string }
  | { type: 'pending'; text: string }
  | { type: 'turnAsked' }
  | { type: 'turnPiece'; piece: string }
  | { type: 'turnAbandoned' }
  | { type: 'tick' }
  | { type: 'endAsked' }
  | { type: 'endCancelled' }
  | { type: 'runEnded' }
  | { type: 'recording'; on: boolean }
  | { type: 'windowFull'; on: boolean }
  | { type: 'subtitlesToggled' };

export function initialRunState(chosenJob: string): InterviewRunState {
  return {
    phase: 'setup',
    chosenJob,
    mode: DEFAULT_MODE,
    modeChosen: false,
    checkPassed: false,
    subtitles: subtitlesFor(DEFAULT_MODE),
    transcription: null,
    permissionText: '',
    cameraStream: null,
    busy: false,
    windowFull: false,
    recording: false,
    active: null,
    runId: '',
    runMode: DEFAULT_MODE,
    transcript: [],
    pending: '',
    writing: '',
    asking: false,
    elapsed: 0,
  };
}

const hasRun = (state: InterviewRunState) => state.phase === 'running' || state.phase === 'ending';
// A check that ends returns to setup; a text-mode "check" never left it.
const afterCheck = (state: InterviewRunState): RunPhase => (state.phase === 'checking' ? 'setup' : state.phase);

export function runReducer(state: InterviewRunState, action: RunAction): InterviewRunState {
  switch (action.type) {
    case 'jobChosen':
      return { ...state, chosenJob: action.job };
    case 'modeApplied':
      return {
        ...state,
        mode: action.mode,
        modeChosen: state.modeChosen || action.chosen,
        checkPassed: action.mode === 'text',
        permissionText: '',
        subtitles: subtitlesFor(action.mode),
        cameraStream: null,
      };
    case 'transcriptionKnown':
      return { ...state, transcription: action.available };
    case 'busy':
      return { ...state, busy: action.on };
    case 'checkStarted':
      return { ...state, phase: 'checking', busy: true, checkPassed: false, permissionText: '', cameraStream: null };
    case 'checkPassed':
      return { ...state, phase: afterCheck(state), checkPassed: true, cameraStream: action.stream };
    case 'checkFailed':
      return { ...state, phase: afterCheck(state), permissionText: action.permissionText };
    case 'permissionText':
      return { ...state, permissionText: action.text };
    case 'camera':
      return { ...state, cameraStream: action.stream };
    case 'runStarted':
      return {
        ...state,
        phase: 'running',
        active: action.run,
        runId: action.id,
        runMode: action.mode,
        transcript: action.transcript,
        pending: '',
        writing: '',
        elapsed: action.elapsed,
      };
    // A reply that lands after the run ended does not bring its transcript back.
    case 'transcriptShown':
      return state.runId === '' ? state : { ...state, transcript: action.transcript, writing: '', asking: false };
    case 'answerSent':
      return {
        ...state,
        pending: '',
        writing: '',
        transcript: [...state.transcript, { role: 'user', content: action.text }],
      };
    // Pieces that land after the run ended are dropped like a late reply.
    case 'turnAsked':
      return state.runId === '' ? state : { ...state, asking: true };
    case 'turnPiece':
      return state.runId === '' ? state : { ...state, writing: state.writing + action.piece };
    case 'turnAbandoned':
      return { ...state, writing: '', asking: false };
    case 'pending':
      return { ...state, pending: action.text };
    case 'tick':
      return { ...state, elapsed: state.elapsed + 1 };
    case 'endAsked':
      return hasRun(state) ? { ...state, phase: 'ending' } : state;
    case 'endCancelled':
      return state.phase === 'ending' ? { ...state, phase: 'running' } : state;
    // The full-window flag is left as it is: the window itself stays as the user set it.
    case 'runEnded':
      return {
        ...state,
        phase: 'setup',
        active: null,
        runId: '',
        transcript: [],
        pending: '',
        writing: '',
        asking: false,
        elapsed: 0,
        cameraStream: null,
        checkPassed: state.mode === 'text',
      };
    case 'recording':
      return { ...state, recording: action.on };
    case 'windowFull':
      return { ...state, windowFull: action.on };
    case 'subtitlesToggled':
      return { ...state, subtitles: !state.subtitles };
  }
}
