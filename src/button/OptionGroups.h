#pragma once
// The option buttons (Mode 2) of each container: turning one on turns the
// others of its container off. Members are numbered from 1 in the order
// they joined; one that leaves closes the gap. A button leaves when it stops
// being an option button, moves to another container, or is destroyed, so
// the registry never holds a button that no longer exists.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace tavelor::button {

class ButtonModel;

class OptionGroups {
public:
    // The registry of the running program; everything runs on the one
    // user-interface thread.
    static OptionGroups& Shared();

    // Joining twice adds once. A button without a container has no group.
    void Join(const void* container, ButtonModel* member);
    void Leave(const void* container, ButtonModel* member);
    // The members, member 1 first.
    std::vector<ButtonModel*> Members(const void* container) const;
    bool IsMember(const void* container, const ButtonModel* member) const;
    // How many containers have option buttons.
    std::size_t GroupCount() const { return m_groups.size(); }

private:
    std::unordered_map<const void*, std::vector<ButtonModel*>> m_groups;
};

} // namespace tavelor::button
