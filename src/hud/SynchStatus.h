#pragma once
// Keeps the visibility of a group of objects in step: members with the same `index` below one
// master are shown and hidden together.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class SynchStatus : public Component {
public:
    bool isActive = true;  // usable as a master; cleared on a member without a master
    bool status = false;   // the member's known visibility
    int index = 0;         // group number within the master
    Ref<SynchStatus> masterParent;
    bool isMaster = false;
    std::vector<Ref<SynchStatus>> synchAll;  // on a master: every SynchStatus below it
    bool synchAllIsDone = false;

    void setStatus(int indexToUpdate, bool active);
    void updateStatusAll();

    static void describe(Describe<SynchStatus>& d);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void collectMembers();
};

}  // namespace bd
