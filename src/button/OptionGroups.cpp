/*
 * Keeps one list of option buttons per container, in joining order, in a map keyed by the
 * container's address. Join makes a list on demand and Leave drops it once empty, so the map's
 * size is the number of containers with option buttons. Button pointers are only stored and
 * compared.
 */
#include "button/OptionGroups.h"

#include <algorithm>

namespace tavelor::button {

OptionGroups& OptionGroups::Shared() {
    static OptionGroups groups;
    return groups;
}

void OptionGroups::Join(const void* container, ButtonModel* member) {
    if (container == nullptr || member == nullptr)
        return;
    std::vector<ButtonModel*>& members = m_groups[container];
    if (std::find(members.begin(), members.end(), member) == members.end())
        members.push_back(member);
}

void OptionGroups::Leave(const void* container, ButtonModel* member) {
    const auto it = m_groups.find(container);
    if (it == m_groups.end())
        return;
    std::vector<ButtonModel*>& members = it->second;
    members.erase(std::remove(members.begin(), members.end(), member), members.end());
    if (members.empty())
        m_groups.erase(it);
}

// Returns a copy, so buttons may leave while a caller walks the result.
std::vector<ButtonModel*> OptionGroups::Members(const void* container) const {
    const auto it = m_groups.find(container);
    return it == m_groups.end() ? std::vector<ButtonModel*>{} : it->second;
}

bool OptionGroups::IsMember(const void* container, const ButtonModel* member) const {
    const auto it = m_groups.find(container);
    return it != m_groups.end() &&
           std::find(it->second.begin(), it->second.end(), member) != it->second.end();
}

} // namespace tavelor::button
