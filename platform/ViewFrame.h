#pragma once

class CView;
class FrameApplication;

// What a view needs of the frame it is shown in (CFrameWndEx), which hands itself to the view
// with the document: the print preview, which takes the frame's client area, and the
// application with its printer settings.
class ViewFrame {
public:
    // Replaces the client area and the bars with the print preview of view until it is
    // closed; false when the preview cannot be started.
    virtual bool ShowPrintPreview(CView* view) = 0;
    // The application that shows the frame, or null.
    virtual FrameApplication* Application() const = 0;

protected:
    ~ViewFrame() = default;
};
