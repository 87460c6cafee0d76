/*
 * Names the quest fields that scene data can set on a marker, among them its reward, time, text
 * and material.
 */
#include "objectives/QuestMarker.h"

namespace bd {

void QuestMarker::describe(Describe<QuestMarker>& d) {
    d.field("questType", &QuestMarker::questType)
        .field("reward", &QuestMarker::reward)
        .field("questTime", &QuestMarker::questTime)
        .field("questString", &QuestMarker::questString)
        .field("removeFromGame", &QuestMarker::removeFromGame)
        .field("material", &QuestMarker::material);
}

}  // namespace bd
