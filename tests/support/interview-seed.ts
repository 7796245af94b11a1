import type { Stack } from './stack';
import { SAMPLE_JD } from './sample-jd';

export const SEED_ANSWER =
  '嗯，我在上一家公司负责订单系统的重构。当时高峰期经常超时，我先梳理了调用链路，发现瓶颈在库存校验，' +
  '然后把同步校验改成了预占加异步确认，上线之后超时率从百分之五降到了千分之三。';

/** A target job created over HTTP; answers its id. */
/** What seeding needs: an authenticated call to the service (a browser stack, or a plain one). */
export type SeedApi = Pick<Stack, 'api'>;

export async function seedJob(stack: SeedApi, token: string, title = '高级产品经理'): Promise<number> {
  const job = await stack.api<{ id: number }>(token, 'POST', 'jobs/', {
    title,
    company: '星河数智',
    jd_text: SAMPLE_JD,
    source: 'paste',
  });
  return job.id;
}

interface InterviewAnswer {
  id: number;
  status?: string;
  review?: unknown;
}

/**
 * Runs an interview over the service's endpoints as the interview page does: the opening turn,
 * one answer with the run's counter, the finish; then waits until the service wrote the review.
 */
export async function seedFinishedInterview(
  stack: SeedApi,
  token: string,
  job: number,
  options: { type?: 'text' | 'voice'; seconds?: number } = {},
): Promise<number> {
  const { type = 'text', seconds = 150 } = options;
  const created = await stack.api<InterviewAnswer>(token, 'POST', 'interviews/', { job, interview_type: type });
  const turn = { planned_minutes: 20, answer_detail: '标准' };
  await stack.api(token, 'POST', `interviews/${created.id}/reply/`, { ...turn, answer: '', elapsed_seconds: 0 });
  await stack.api(token, 'POST', `interviews/${created.id}/reply/`, {
    ...turn,
    answer: SEED_ANSWER,
    elapsed_seconds: Math.min(60, seconds),
  });
  await stack.api(token, 'POST', `interviews/${created.id}/finish/`, { duration_seconds: seconds });
  const deadline = Date.now() + 20_000;
  for (;;) {
    const list = await stack.api<InterviewAnswer[]>(token, 'GET', 'interviews/');
    if (list.find((record) => record.id === created.id)?.status === 'completed') return created.id;
    if (Date.now() > deadline) throw new Error(`interview ${created.id} was never reviewed`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}
