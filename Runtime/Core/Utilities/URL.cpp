#include "Runtime/Core/Utilities/URL.h"

core::string URLForLog(core::string_view url)
{
    const size_t queryStart = url.find_first_of("?#");
    const core::string_view withoutQuery = url.substr(0, queryStart);
    const size_t schemeEnd = withoutQuery.find("://");
    if (schemeEnd == core::string_view::npos)
        return core::string(withoutQuery);
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = withoutQuery.find('/', authorityStart);
    const core::string_view authority = withoutQuery.substr(authorityStart, authorityEnd - authorityStart);
    const size_t userInfoEnd = authority.rfind('@');
    core::string result(withoutQuery.substr(0, authorityStart));
    result += userInfoEnd == core::string_view::npos ? authority : authority.substr(userInfoEnd + 1);
    if (authorityEnd != core::string_view::npos)
        result += withoutQuery.substr(authorityEnd);
    return result;
}
