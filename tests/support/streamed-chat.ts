// The smart answer chat in the desktop window, set up for watching streamed answers arrive.
import type { HostSession } from './host-driver';
import { callService, clickText, signInOnScreen, until } from './host-app';
import type { RunningService } from './service-process';

const PROFILE = {
  name: '陈晓',
  target_title: 'Go后端开发工程师',
  mobile: '13800001111',
  email: 'chen@example.com',
  education: [{ name: '浙江大学', secondary: '计算机科学与技术', role: '本科' }],
  work: [{ name: '杭州快付网络', role: '后端开发工程师', content: '负责对账服务的Go重构。' }],
  skills: ['Go', 'MySQL'],
};

/** Signs in on the screen as a user with a job and a filled resume, and opens the chat about the job. */
export async function openChat(host: HostSession, service: RunningService, mobile: string): Promise<void> {
  const token = await signInOnScreen(host, service, mobile);
  await callService(service, token, 'POST', 'jobs/', {
    title: 'Go后端开发工程师',
    jd_text: '负责支付系统的Go开发',
    source: 'paste',
  });
  await callService(service, token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
  await host.navigate('/');
  await host.waitForRoot();
  await until(host, `document.querySelector('.top-bar')`, 'the workspace');
  await host.click('.sidebar button[title="岗位管理"]');
  await clickText(host, '.jobs-row button', '智能回答');
  await until(host, `document.querySelector('textarea[aria-label="输入问题"]')`, 'the chat');
}

/** Wall-clock times (Date.now) in the page: the question sent, the answer's first words and its whole on screen. */
export interface AnswerTimes {
  sent: number;
  first: number;
  whole: number;
}

/** Asks one question and notes when the newest answer's first words and its whole text appear. */
export async function askAndWatch(host: HostSession, question: string, whole: string): Promise<AnswerTimes> {
  await host.type('textarea[aria-label="输入问题"]', question);
  await host.execute(`
    const before = document.querySelectorAll('.chat-assistant').length;
    const seen = (window.__seen = {});
    const observer = new MutationObserver(() => {
      const answers = document.querySelectorAll('.chat-assistant');
      const text = answers.length > before ? answers[answers.length - 1].textContent : '';
      if (text && !seen.first) seen.first = Date.now();
      if (text === ${JSON.stringify(whole)} && !answers[answers.length - 1].hasAttribute('aria-busy')) {
        seen.whole = Date.now();
        observer.disconnect();
      }
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    seen.sent = Date.now();
    document.querySelector('.chat-send').click();
    return null;`);
  await until(host, 'window.__seen.whole', 'the whole answer', 30_000);
  return host.execute<AnswerTimes>('return window.__seen;');
}
