#include "ai/offline/skills_lexicon.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <utility>

namespace lumora::ai::offline {

const std::vector<std::string_view>& skillsLexicon() {
    static const std::vector<std::string_view> lexicon = {
        // languages and platforms
        "Java", "Python", "Golang", "Go", "C++", "C#", "C语言", "JavaScript", "TypeScript", "Kotlin", "Swift",
        "Objective-C", "PHP", "Ruby", "Rust", "Scala", "Shell", "SQL", "HTML", "CSS", "Node.js", "React",
        "Vue", "Angular", "Flutter", "小程序", "Android", "iOS", "Spring Boot", "Spring Cloud", "Spring",
        "MyBatis", "Django", "Flask", "gRPC", "微服务", "分布式", "高并发", "MySQL", "PostgreSQL", "Oracle",
        "MongoDB", "Redis", "Elasticsearch", "Kafka", "RabbitMQ", "Hadoop", "Spark", "Flink", "Hive",
        "ClickHouse", "Docker", "Kubernetes", "Linux", "Nginx", "Git", "CI/CD", "DevOps", "AWS", "云原生",
        "Webpack", "Vite", "性能优化", "自动化测试", "测试用例", "接口测试", "Selenium", "JMeter",
        // data and AI
        "机器学习", "深度学习", "自然语言处理", "NLP", "计算机视觉", "推荐系统", "大模型", "LLM", "PyTorch",
        "TensorFlow", "数据分析", "数据挖掘", "数据可视化", "数据仓库", "A/B测试", "AB测试", "统计学",
        "Excel", "Tableau", "Power BI", "SPSS", "Pandas", "算法", "数据结构",
        // product, design, operations
        "产品设计", "需求分析", "产品规划", "用户研究", "竞品分析", "原型设计", "PRD", "Axure", "Figma",
        "Sketch", "交互设计", "视觉设计", "UI设计", "用户体验", "用户增长", "数据驱动", "内容运营", "用户运营",
        "活动运营", "社群运营", "新媒体运营", "短视频", "直播", "SEO", "SEM", "市场营销", "品牌推广",
        "商务拓展", "渠道管理", "客户管理", "销售", "项目管理", "PMP", "敏捷开发", "Scrum", "跨部门协作",
        "沟通协调", "团队管理", "招聘", "培训", "绩效管理", "薪酬福利", "财务分析", "会计", "审计", "税务",
        "风险控制", "供应链", "采购", "物流", "英语", "日语", "CET-6", "文案", "Photoshop", "剪辑",
    };
    return lexicon;
}

std::vector<std::string> findSkills(std::string_view text, std::size_t limit) {
    std::vector<std::pair<std::size_t, std::string_view>> found;
    const auto lowered = text::toLowerAscii(text);
    for (auto skill : skillsLexicon()) {
        if (!text::containsKeyword(text, skill)) continue;
        // A longer lexicon entry already found covers this one ("Spring Boot" covers "Spring").
        const bool covered = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            return text::containsKeyword(f.second, skill);
        });
        if (covered) continue;
        found.emplace_back(lowered.find(text::toLowerAscii(skill)), skill);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& f : found) {
        if (out.size() == limit) break;
        out.emplace_back(f.second);
    }
    return out;
}

}  // namespace lumora::ai::offline
