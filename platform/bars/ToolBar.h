#pragma once

#include "platform/bars/ToolBarHost.h"

#include <QToolBar>

#include <list>
#include <vector>

class CMFCToolBarImages;
class QMenu;
class QMimeData;
class QToolButton;
class QWidgetAction;

// A menu item's label as a button or list shows it: without shortcut text, mnemonic and
// ellipsis ("開く(&O)...\tCtrl+O" is "開く").
QString PlainCommandLabel(const QString& menuText);

// Pane style bits of a bar.
constexpr unsigned CBRS_HIDE_INPLACE = 0x0008;
constexpr unsigned CBRS_SIZE_DYNAMIC = 0x0004;
constexpr unsigned CBRS_TOOLTIPS = 0x0010;
constexpr unsigned CBRS_FLYBY = 0x0020;
constexpr unsigned CBRS_ALIGN_LEFT = 0x1000;
constexpr unsigned CBRS_ALIGN_TOP = 0x2000;
constexpr unsigned CBRS_ALIGN_RIGHT = 0x4000;
constexpr unsigned CBRS_ALIGN_BOTTOM = 0x8000;
constexpr unsigned CBRS_ALIGN_ANY = 0xF000;
constexpr unsigned CBRS_TOP = 0x2800;
constexpr unsigned CBRS_BOTTOM = 0x8200;
constexpr unsigned CBRS_GRIPPER = 0x00400000;
constexpr unsigned WS_CHILD = 0x40000000;
constexpr unsigned WS_VISIBLE = 0x10000000;
constexpr unsigned TBSTYLE_FLAT = 0x0800;

// A dockable bar of command buttons. Each button is the frame's one action of its command, so a
// button is enabled, checked and labelled exactly like the menu item of the same command. The
// bar keeps its buttons as a list of command ids (0: separator), which customization edits and
// the workspace stores.
//
// Buttons move by drag and drop: always while the customization dialog is open, and with Alt
// held when quick customization is on. A button dropped off every bar is removed.
class CMFCToolBar : public QToolBar {
    Q_OBJECT

public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    // Makes the bar a child of parent with the bar id; false when the window cannot be made.
    bool CreateEx(ToolBarHost* parent, unsigned ctrlStyle, unsigned style, QMargins borders, int id);
    // Takes the buttons of toolbar resource id and their images from the bitmap of the same
    // number; false when there is no such resource.
    bool LoadToolBar(int resourceId);
    int GetDlgCtrlID() const { return m_nID; }

    unsigned GetPaneStyle() const { return m_dwStyle; }
    void SetPaneStyle(unsigned style);
    // Sides the bar may dock on (CBRS_ALIGN_... bits); 0 keeps it where it is.
    void EnableDocking(unsigned alignment);

    // A drop-down button at the end of the bar whose last item, with label, runs command
    // commandId; with quickCustomize it also lists the bar's buttons to show or hide.
    void EnableCustomizeButton(bool enable, int commandId, const QString& label, bool quickCustomize = true);
    bool HasCustomizeButton() const { return m_pCustomizeAction != nullptr; }
    QToolButton* GetCustomizeButton() const;

    // Buttons as command ids, 0 for a separator.
    const std::vector<int>& GetButtons() const { return m_Buttons; }
    void SetButtons(std::vector<int> buttons);
    const std::vector<int>& GetDefaultButtons() const { return m_DefaultButtons; }
    bool IsChanged() const { return m_Buttons != m_DefaultButtons; }
    // Inserts a button at index (clamped); a command already on the bar moves there instead.
    void InsertButton(int commandId, int index);
    void RemoveButton(int index);
    void MoveButton(int from, int to);
    void ResetToDefault() { SetButtons(m_DefaultButtons); }
    // Index of the button under point (bar coordinates), -1 for none; where a drop at point
    // would insert.
    int ButtonIndexAt(QPoint point) const;
    int InsertIndexAt(QPoint point) const;
    // The toolbar's own widget of button index (null for separators).
    QWidget* ButtonWidget(int index) const;

    void SetTextLabels(bool on);

    // The whole program's switches and lists.
    static void EnableQuickCustomization(bool enable = true);
    static bool IsQuickCustomizationEnabled();
    static void SetCustomizeMode(bool on);
    static bool IsCustomizeMode();
    // The one set of user-defined button images of the program, or null.
    static CMFCToolBarImages* GetUserImages();
    static bool SetUserImages(CMFCToolBarImages* images);
    // Forgets images if they are the registered set (their owner is going away).
    static void ReleaseUserImages(const CMFCToolBarImages* images);
    // Commands that personalized menus always show; the bar keeps a copy.
    static void SetBasicCommands(const std::list<unsigned>& commands);
    static const std::list<unsigned>& GetBasicCommands();
    static bool IsBasicCommand(unsigned commandId);
    // Gives the commands of toolbar resource toolbarId the images of bitmapId (or of the bitmap
    // of the toolbar's own number when 0), for menus; no bar is made.
    static bool AddToolBarForImageCollection(int toolbarId, int bitmapId = 0);

    // The drag data of a button: the command, the bar and index it comes from (0, -1: not from
    // a bar).
    static QString ButtonMimeType();
    static QMimeData* CreateButtonMimeData(int commandId, int sourceBarId, int sourceIndex);
    static bool ReadButtonMimeData(const QMimeData* data, int& commandId, int& sourceBarId, int& sourceIndex);
    // Applies a drop of button data at point: removes the button from its source bar (found in
    // the host window) and inserts it here.
    bool DropButton(const QMimeData* data, QPoint point);

protected:
    // Makes the bar a child of parent with the bar id and style.
    void CreatePane(ToolBarHost* parent, unsigned style, QMargins borders, int id);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A floating bar is a window without a frame: it shows its title above its buttons, and a
    // close button beside it when the bar may be hidden; a double click on the title docks it
    // again where it was last docked.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Rebuild();
    void FillCustomizeMenu();
    void StartButtonDrag(int index);
    // Where the title shows while the bar floats (empty while it is docked).
    QRect CaptionRect() const;
    void UpdateCaption();
    bool ShowsCloseButton() const;
    void PlaceCloseButton();
    void RememberDockedArea();

    ToolBarHost* m_pHost = nullptr;
    int m_nID = 0;
    unsigned m_dwStyle = 0;
    std::vector<int> m_Buttons;
    std::vector<int> m_DefaultButtons;
    QWidgetAction* m_pCustomizeAction = nullptr;
    QToolButton* m_pCloseButton = nullptr;  // made when the bar first floats
    Qt::ToolBarArea m_LastDockedArea = Qt::TopToolBarArea;
    QMenu* m_pCustomizeMenu = nullptr;
    int m_nCustomizeCommand = 0;
    QString m_strCustomizeLabel;
    bool m_bQuickCustomize = false;
    int m_nPressedIndex = -1;
    QPoint m_PressPos;
};
