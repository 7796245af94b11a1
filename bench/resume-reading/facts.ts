// What a person reads off each resume of the set: the facts the smart fill must put in the right
// field. Entries are matched by their name; dates are written as the fill writes them.

export interface EntryFacts {
  name: string;
  role?: string;
  secondary?: string;
  start?: string;
  end?: string;
}

export interface ResumeFacts {
  /** The source under resumes/, without ".html". */
  source: string;
  /** How the file reaches the service: a text PDF, a picture, or a scanned PDF without text. */
  as: 'pdf' | 'picture' | 'scan';
  /** Single-column files must give every fact; the others at least 90 %. */
  singleColumn: boolean;
  basic: Partial<
    Record<'name' | 'mobile' | 'email' | 'target_title' | 'gender' | 'birthdate' | 'intended_city', string>
  >;
  education?: EntryFacts[];
  work?: EntryFacts[];
  internship?: EntryFacts[];
  projects?: EntryFacts[];
  /** Numbers and phrases that must survive somewhere in the entries' content or the summary. */
  kept?: string[];
}

export const RESUME_FACTS: readonly ResumeFacts[] = [
  {
    source: '01-classic',
    as: 'pdf',
    singleColumn: true,
    basic: {
      name: '王芳',
      gender: '女',
      birthdate: '1996-03',
      mobile: '13912345678',
      email: 'wangfang@example.cn',
      target_title: '数据分析师',
      intended_city: '上海',
    },
    education: [{ name: '复旦大学', secondary: '统计学', role: '本科', start: '2014-09', end: '2018-06' }],
    work: [{ name: '星河科技有限公司', role: '数据分析师', start: '2018-07', end: '至今' }],
    kept: ['GPA 3.7/4.0', '2 天缩短到 2 小时', '基于 RFM 模型对 200 万会员进行分层', '12%'],
  },
  {
    source: '02-sidebar-two-column',
    as: 'pdf',
    singleColumn: false,
    basic: { name: '赵磊', mobile: '18600003333', email: 'zhaolei@example.com', target_title: 'Java开发工程师' },
    education: [
      { name: '北京邮电大学', secondary: '计算机科学与技术', role: '本科', start: '2014-09', end: '2018-06' },
    ],
    work: [
      { name: '字节跳动', role: '高级后端工程师', start: '2021-03', end: '至今' },
      { name: '美团', role: '后端开发工程师', start: '2018-07', end: '2021-02' },
    ],
    projects: [{ name: '订单中心重构', start: '2020-01', end: '2020-09' }],
    kept: ['30 亿次', '40%', '12 个微服务'],
  },
  {
    source: '03-equal-two-column',
    as: 'pdf',
    singleColumn: false,
    basic: { name: '孙悦', mobile: '13522227777', email: 'sunyue@mail.com', target_title: '产品经理' },
    education: [{ name: '浙江大学', secondary: '信息管理与信息系统', role: '本科', start: '2013-09', end: '2017-06' }],
    work: [
      { name: '网易', role: '产品经理', start: '2019-04', end: '至今' },
      { name: '有赞', role: '产品助理', start: '2017-07', end: '2019-03' },
    ],
    projects: [{ name: '会员中心改版', start: '2020-05', end: '2020-12' }],
    kept: ['18%', '36 项会员权益', '30%'],
  },
  {
    source: '04-table',
    as: 'pdf',
    singleColumn: false,
    basic: {
      name: '刘洋',
      gender: '男',
      birthdate: '1993-11',
      mobile: '15088889999',
      email: 'liuyang@example.com',
      target_title: '财务经理',
    },
    education: [{ name: '中南财经政法大学', secondary: '会计学', role: '本科', start: '2011-09', end: '2015-06' }],
    work: [
      { name: '华润置地有限公司', role: '财务主管', start: '2018-03', end: '至今' },
      { name: '普华永道会计师事务所', role: '审计员', start: '2015-07', end: '2018-02' },
    ],
    kept: ['5 个项目公司', '8 家上市公司'],
  },
  {
    source: '05-graduate',
    as: 'pdf',
    singleColumn: true,
    basic: { name: '陈晨', mobile: '13312345678', email: 'chenchen@stu.edu.cn', target_title: '算法工程师' },
    education: [
      { name: '上海交通大学', secondary: '计算机技术', role: '硕士', start: '2021-09', end: '2024-06' },
      { name: '南京大学', secondary: '软件工程', role: '本科', start: '2017-09', end: '2021-06' },
    ],
    internship: [
      { name: '腾讯', role: '算法实习生', start: '2023-06', end: '2023-09' },
      { name: '商汤科技', role: '研究实习生', start: '2022-07', end: '2022-09' },
    ],
    projects: [{ name: '校园二手交易平台', role: '项目负责人', start: '2022-03', end: '2022-06' }],
    kept: ['GPA 3.8/4.0', 'AUC 提升 1.2%', '3000 人'],
  },
  {
    source: '06-senior-many-jobs',
    as: 'pdf',
    singleColumn: true,
    basic: { name: '周建国', mobile: '13900001234', email: 'zhoujg@example.com', target_title: '技术总监' },
    education: [
      { name: '哈尔滨工业大学', secondary: '计算机科学与技术', role: '本科', start: '2004-09', end: '2008-06' },
    ],
    work: [
      { name: '京东科技', role: '技术总监', start: '2019-01', end: '至今' },
      { name: '携程旅行网', role: '研发经理', start: '2015-06', end: '2018-12' },
      { name: '百度', role: '高级工程师', start: '2012-03', end: '2015-05' },
      { name: '华为技术有限公司', role: '软件工程师', start: '2009-07', end: '2012-02' },
      { name: '东软集团', role: '程序员', start: '2008-07', end: '2009-06' },
    ],
    kept: ['6 亿元', '3 倍', '80 人'],
  },
  {
    source: '07-mixed-english',
    as: 'pdf',
    singleColumn: true,
    basic: { name: '林晓', mobile: '13612345678', email: 'linxiao@example.com', target_title: '海外市场经理' },
    education: [
      { name: 'University of Manchester', secondary: 'Marketing', role: '本科', start: '2012-09', end: '2016-06' },
    ],
    work: [
      { name: 'Shopee', role: 'Regional Marketing Manager', start: '2019-05', end: 'Present' },
      { name: '华为技术有限公司', role: '海外市场专员', start: '2016-08', end: '2019-04' },
    ],
    kept: ['45%', '20 家分销商'],
  },
  {
    source: '08-word-tabs',
    as: 'pdf',
    singleColumn: true,
    basic: {
      name: '何静',
      gender: '女',
      mobile: '18811112222',
      email: 'hejing@example.com',
      target_title: '人力资源经理',
    },
    education: [
      { name: '中国人民大学', secondary: '人力资源管理', role: '硕士', start: '2015-09', end: '2017-06' },
      { name: '山东大学', secondary: '行政管理', role: '本科', start: '2011-09', end: '2015-06' },
    ],
    work: [
      { name: '阿里巴巴集团', role: '招聘专家', start: '2020-06', end: '至今' },
      { name: '联想集团', role: 'HRBP', start: '2017-07', end: '2020-05' },
    ],
    kept: ['150 人', '21 天', '600 人'],
  },
  {
    source: '09-wrapped-paragraphs',
    as: 'pdf',
    singleColumn: true,
    basic: { name: '黄磊', mobile: '13788886666', email: 'huanglei@example.com', target_title: '运营经理' },
    education: [{ name: '武汉大学', secondary: '新闻学', role: '本科', start: '2012-09', end: '2016-06' }],
    work: [
      { name: '小红书', role: '内容运营主管', start: '2019-03', end: '至今' },
      { name: '新浪微博', role: '运营专员', start: '2016-07', end: '2019-02' },
    ],
    projects: [{ name: '创作者成长计划', role: '负责人', start: '2020-03', end: '2020-12' }],
    kept: ['从 2 万增长到 5 万', '报表产出时间由 2 天缩短到 2 小时', '从 22% 提升到 41%'],
  },
  {
    source: '10-labels-spaced',
    as: 'pdf',
    singleColumn: true,
    basic: {
      name: '吴婷',
      mobile: '13800138000',
      email: 'wuting@example.com',
      target_title: '产品经理',
      intended_city: '深圳',
    },
    education: [{ name: '中山大学', secondary: '电子商务', role: '本科', start: '2014-09', end: '2018-06' }],
    work: [
      { name: '腾讯科技（深圳）有限公司', role: '高级产品经理', start: '2020-07', end: '至今' },
      { name: '平安科技', role: '产品经理', start: '2018-07', end: '2020-06' },
    ],
    kept: ['10 万家企业', '60%'],
  },
  {
    source: '11-company-above-dates',
    as: 'pdf',
    singleColumn: true,
    basic: { name: '郑浩', mobile: '13600136000', email: 'zhenghao@example.com', target_title: '前端开发工程师' },
    education: [{ name: '华中科技大学', secondary: '软件工程', role: '本科', start: '2014-09', end: '2018-06' }],
    work: [
      { name: '极光互动科技有限公司', role: '前端技术负责人', start: '2021-04', end: '至今' },
      { name: '蓝湖网络', role: '前端开发工程师', start: '2018-07', end: '2021-03' },
    ],
    projects: [{ name: '低代码搭建平台', role: '前端负责人', start: '2021-06', end: '2022-01' }],
    kept: ['45%', '120 个业务组件'],
  },
  {
    source: '12-picture',
    as: 'picture',
    singleColumn: false,
    basic: { name: '马丽', mobile: '13911112222', email: 'mali@example.com', target_title: '会计' },
    education: [{ name: '西南财经大学', secondary: '会计学', role: '本科', start: '2015-09', end: '2019-06' }],
    work: [{ name: '德勤华永会计师事务所', role: '审计员', start: '2019-07', end: '至今' }],
    kept: ['6 家企业'],
  },
  {
    source: '13-scan',
    as: 'scan',
    singleColumn: false,
    basic: { name: '高峰', mobile: '13422223333', email: 'gaofeng@example.com', target_title: '机械工程师' },
    education: [{ name: '湖南大学', secondary: '机械工程', role: '本科', start: '2013-09', end: '2017-06' }],
    work: [{ name: '三一重工', role: '机械设计工程师', start: '2017-07', end: '至今' }],
    kept: ['8%'],
  },
];
