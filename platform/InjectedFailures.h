#pragma once

// Steps of building a window that the system can refuse (out of window handles or memory, a
// missing resource, a preview without a printer to lay its pages out for). Nothing fails by
// itself here; a test makes one step fail to see how the program copes.
enum class PlatformStep { FrameWindow, MenuBar, ToolBar, ToolBarResource, StatusBar, PrintPreview };

bool StepFails(PlatformStep step);

// Makes a step fail while the object lives.
class ScopedStepFailure {
public:
    explicit ScopedStepFailure(PlatformStep step);
    ~ScopedStepFailure();
    ScopedStepFailure(const ScopedStepFailure&) = delete;
    ScopedStepFailure& operator=(const ScopedStepFailure&) = delete;
};
