#pragma once
// Turns the UI's quads into vertices and a few draws: quads in a row that share a texture and
// a clip rectangle are drawn together.
namespace bd {

class UiDrawList;
struct FramePlan;

void appendUi(const UiDrawList& list, FramePlan& plan);

}  // namespace bd
