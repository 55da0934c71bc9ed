/*
 * Looks up a toolbar's button size and button list by id in a fixed table; the button images
 * always come back empty.
 */
#pragma once
// TEMPORARY until the shell's toolbar resources are merged.
#include <QImage>
#include <vector>
struct ToolbarResource {
    int id;
    int buttonWidth;
    int buttonHeight;
    std::vector<int> buttons;
};
inline const ToolbarResource* FindToolbarResource(int id) {
    static const std::vector<ToolbarResource> bars{
        {128, 16, 15, {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}},
        {129, 16, 15, {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}},
        {179, 16, 15, {131, 0, 57650, 57651, 181, 146, 147, 148, 145}}};
    // Linear search; the pointer is into a function-local static, so it stays valid, and an
    // unknown id gives null.
    for (const auto& bar : bars) if (bar.id == id) return &bar;
    return nullptr;
}
inline std::vector<QImage> ToolbarButtonImages(int, int) { return {}; }
