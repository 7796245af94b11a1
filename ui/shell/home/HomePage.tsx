import { BarChart, EmptyView, PanelTitle, ScoreRing, StatCard, minutesAndSeconds } from '../../../core/display';
import { JobCard } from '../../practice/jobs/JobCard';
import { Icon } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import {
  analysisMix,
  durationSeries,
  interviewDurationSeconds,
  interviewHeading,
  interviewState,
  latestInterview,
  latestScore,
  resumeState,
  scoreSeries,
} from './homeRules';
import '../../practice/jobs/jobs.css';
import './home.css';

const RECENT_JOBS = 4;

/** The first page after sign-in: a summary of the shell's lists, with no calls of its own. */
export function HomePage({ jobs, resumes, interviews, analyses, go }: PageContext) {
  const latest = latestInterview(interviews);
  const mix = analysisMix(analyses);
  return (
    <div className="home-page">
      <section className="home-greeting">
        <div>
          <small>AI 求职成长工作台</small>
          <h1>准备拿下 offer 了吗？</h1>
          <p>从真实岗位出发，完成简历分析、面试题训练和模拟面试。</p>
        </div>
        <div className="home-latest-score">
          <strong>{latestScore(interviews)}</strong>
          <span>最近面试得分</span>
        </div>
      </section>
      <div className="home-stats">
        <StatCard label="目标岗位" value={jobs.length} suffix="个" onPress={() => go('jobs')} />
        <StatCard label="简历状态" value={resumeState(resumes.length)} onPress={() => go('resume')} />
        <StatCard label="AI 分析" value={analyses.length} suffix="次" onPress={() => go('interview')} />
        <StatCard label="模拟面试" value={interviews.length} suffix="场" onPress={() => go('interview')} />
      </div>
      <div className="home-analytics">
        <div className="panel">
          <BarChart label="面试评分趋势" values={scoreSeries(interviews)} />
        </div>
        <div className="panel">
          <BarChart label="面试时长趋势（分钟）" values={durationSeries(interviews)} />
        </div>
        <div className="panel home-mix">
          <PanelTitle title="分析数据构成" />
          <ul>
            <li>
              <span>岗位分析</span>
              <strong>{mix.job}</strong>
            </li>
            <li>
              <span>简历分析</span>
              <strong>{mix.resume}</strong>
            </li>
            <li>
              <span>岗位匹配</span>
              <strong>{mix.match}</strong>
            </li>
          </ul>
        </div>
      </div>
      <div className="home-content">
        <div className="panel home-jobs">
          <PanelTitle title="最近岗位" subtitle="基于真实岗位数据" />
          {jobs.length === 0 ? (
            <EmptyView
              icon={<Icon name="briefcase" size={26} />}
              title="还没有目标岗位"
              text="创建岗位后即可开始 JD 分析、题目预测与模拟面试"
            />
          ) : (
            <div className="home-job-grid">
              {jobs.slice(0, RECENT_JOBS).map((job) => (
                <JobCard key={String(job.id)} job={job} onPress={() => go('jobs')} />
              ))}
            </div>
          )}
        </div>
        <div className="panel home-today">
          <PanelTitle title="今日面试" subtitle="最近一场训练" />
          {latest === null ? (
            <EmptyView icon={<Icon name="microphone" size={26} />} title="今天还没有面试" text="选择目标岗位开始训练" />
          ) : (
            <div className="home-today-body">
              <ScoreRing score={(latest as { score?: unknown }).score as number | null | undefined} />
              <div>
                <h3>{interviewHeading(latest)}</h3>
                <p className="muted">
                  {minutesAndSeconds(interviewDurationSeconds(latest))} · {interviewState(latest)}
                </p>
              </div>
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
