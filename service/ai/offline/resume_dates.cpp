#include "ai/offline/resume_dates.hpp"

#include <regex>

namespace lumora::ai::offline {
namespace {

const std::string kYearMonth = "((?:19|20)\\d{2})\\s*(?:\\.|-|/|年)\\s*(\\d{1,2})(?!\\d)\\s*(?:月)?";
const std::string kSeparator = "\\s*(?:——|--|-|–|—|－|~|～|至|到|to)\\s*";
const std::string kOpenEnd = "(至今|现在|目前|今|[Pp]resent|PRESENT|[Nn]ow)";

const std::regex& monthRange() {
    static const std::regex r(kYearMonth + kSeparator + "(?:" + kYearMonth + "|" + kOpenEnd + ")");
    return r;
}

const std::regex& yearRange() {
    // Multi-byte characters are grouped before a quantifier: the pattern works on bytes.
    static const std::regex r("((?:19|20)\\d{2})(?!\\d|\\.)\\s*(?:年)?" + kSeparator + "(?:((?:19|20)\\d{2})(?!\\d|\\.)\\s*(?:年)?|" +
                              kOpenEnd + ")");
    return r;
}

std::string yearMonth(const std::string& year, const std::string& month) {
    return year + "-" + (month.size() == 1 ? "0" + month : month);
}

}  // namespace

std::optional<DateRange> findDateRange(std::string_view line_in) {
    const std::string line(line_in);
    std::smatch m;
    if (std::regex_search(line, m, monthRange())) {
        const int month = std::stoi(m[2].str());
        if (month >= 1 && month <= 12)
            return DateRange{yearMonth(m[1].str(), m[2].str()), m[3].matched ? yearMonth(m[3].str(), m[4].str()) : m[5].str(),
                             m.prefix().str(), m.suffix().str()};
    }
    if (std::regex_search(line, m, yearRange()))
        return DateRange{m[1].str(), m[2].matched ? m[2].str() : m[3].str(), m.prefix().str(), m.suffix().str()};
    return std::nullopt;
}

bool startsDateRange(std::string_view text_in) {
    const std::string text(text_in);
    std::smatch m;
    return std::regex_search(text, m, monthRange(), std::regex_constants::match_continuous) ||
           std::regex_search(text, m, yearRange(), std::regex_constants::match_continuous);
}

}  // namespace lumora::ai::offline
