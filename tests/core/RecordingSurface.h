#pragma once

#include "core/DrawingSurface.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Records what a run draws and shows. Ellipses are only counted and their bounds kept, so that
// a full-size picture stays cheap; the pen of each ellipse is kept when asked for.
class RecordingSurface : public DrawingSurface {
public:
    struct Pen {
        PenStyle style;
        int width;
        Colorref color;
        bool deleted = false;
    };
    struct Text {
        int x, y;
        std::string text;
        int length;
    };
    struct Dot {
        int left, top, right, bottom;
        PenHandle pen;
    };

    static constexpr PenHandle kOwnPen = 1000;  // the pen a fresh surface has selected

    bool keepDots = false;
    std::function<void(const std::string&)> onMessage;  // runs while the "box" is up

    std::vector<Pen> pens;  // handle h is pens[h - 1]
    PenHandle selected = kOwnPen;
    long selectCalls = 0;
    long ellipses = 0;
    int minLeft = 1 << 30, minTop = 1 << 30, maxRight = -(1 << 30), maxBottom = -(1 << 30);
    std::vector<Dot> dots;
    std::vector<Text> texts;
    std::vector<std::string> messages;

    PenHandle CreatePen(PenStyle style, int width, Colorref color) override {
        pens.push_back({style, width, color});
        return pens.size();
    }
    PenHandle SelectPen(PenHandle pen) override {
        ++selectCalls;
        const PenHandle before = selected;
        selected = pen;
        return before;
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        ++ellipses;
        minLeft = std::min(minLeft, left);
        minTop = std::min(minTop, top);
        maxRight = std::max(maxRight, right);
        maxBottom = std::max(maxBottom, bottom);
        if (keepDots) dots.push_back({left, top, right, bottom, selected});
    }
    void TextOut(int x, int y, const char* text, int length) override {
        texts.push_back({x, y, std::string(text, static_cast<std::size_t>(length)), length});
    }
    void MessageBox(const std::string& text) override {
        messages.push_back(text);
        if (onMessage) onMessage(text);
    }
    void DeletePen(PenHandle pen) override { pens.at(pen - 1).deleted = true; }
};
