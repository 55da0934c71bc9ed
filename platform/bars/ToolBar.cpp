/*
 * Implements a dockable toolbar whose buttons are kept as a list of command ids (0 a separator);
 * each edit changes that list, then Rebuild recreates the shown actions from it and asks the host
 * to save its state. In customize mode, or with Alt when quick customization is on, dragging a
 * button carries its command, bar id and index as mime data, and a drop is applied later by a
 * queued DropButton. A floating bar draws its title in a widened grip with a close button and
 * docks back on a double click there.
 */
#include "platform/bars/ToolBar.h"

#include "platform/CommandRouter.h"
#include "platform/CommandActions.h"
#include "platform/FrameworkTexts.h"
#include "platform/InjectedFailures.h"
#include "platform/PlatformState.h"
#include "platform/ResourceLookup.h"
#include "platform/bars/ToolBarImages.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Format a dragged button's data travels under; ReadButtonMimeData rejects data without it, so
// other drags are ignored.
constexpr char kButtonMimeType[] = "application/x-raftmere-toolbar-button";


// Each CBRS_ALIGN_ bit maps to its Qt area; e.g. CBRS_TOP (0x2800) gives only the top area, since
// its 0x0800 bit is no side, and 0 gives NoToolBarArea.
Qt::ToolBarAreas AreasOf(unsigned alignment) {
    Qt::ToolBarAreas areas;
    if (alignment & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (alignment & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (alignment & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    if (alignment & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    return areas;
}

}  // namespace

namespace {

// Both the measuring in UpdateCaption and the drawing in paintEvent use this bold font, so the
// widened grip fits the painted title.
QFont CaptionFont(const QWidget* bar) {
    QFont font = bar->font();
    font.setBold(true);
    return font;
}

}  // namespace

// Keeps the text before the first tab, then removes a bracketed mnemonic such as "(&O)" before any
// other '&', so no "(O)" is left, then every "..."; e.g. "Save &As...\tCtrl+S" becomes "Save As".
QString PlainCommandLabel(const QString& menuText) {
    QString label = menuText.section(u'\t', 0, 0);
    return label.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(u'&').remove(QStringLiteral("..."));
}

// 16x15 is the icon size until LoadToolBar sets the resource's button size.
CMFCToolBar::CMFCToolBar() {
    setAcceptDrops(true);
    setIconSize(QSize(16, 15));
    // Dragged off its dock, or back onto one.
    connect(this, &QToolBar::topLevelChanged, this, [this] { UpdateCaption(); });
}

CMFCToolBar::~CMFCToolBar() = default;

// Fails without a parent or when StepFails reports the ToolBar step failing; ctrlStyle is not
// used.
bool CMFCToolBar::CreateEx(ToolBarHost* parent, unsigned /*ctrlStyle*/, unsigned style, QMargins borders, int id) {
    if (!parent || StepFails(PlatformStep::ToolBar)) return false;
    CreatePane(parent, style, borders, id);
    return true;
}

// The object name is the id as text, the name QMainWindow::saveState records the bar under.
void CMFCToolBar::CreatePane(ToolBarHost* parent, unsigned style, QMargins borders, int id) {
    m_pHost = parent;
    m_nID = id;
    setParent(parent->HostWindow());
    setObjectName(QString::number(id));
    setContentsMargins(borders);
    parent->Actions().RefreshOnShow(this);
    // Where the bar is, its size, visibility and title belong to the host window's stored workspace.
    installEventFilter(parent->HostWindow());
    SetPaneStyle(style);
    // Shown only when style has WS_VISIBLE; e.g. WS_CHILD | CBRS_TOP alone leaves the bar hidden.
    setVisible((style & WS_VISIBLE) != 0);
}

// Fails for an unknown id or a failing resource step. The resource's list becomes both the
// defaults (reset, IsChanged, the customize menu's order) and the current buttons. Images reach
// the host's actions only when a host is already set, and without one Rebuild shows every button
// as a separator, so CreateEx comes first.
bool CMFCToolBar::LoadToolBar(int resourceId) {
    const ToolbarResource* resource = FindToolbarResource(resourceId);
    if (!resource || StepFails(PlatformStep::ToolBarResource)) return false;
    setIconSize(QSize(resource->buttonWidth, resource->buttonHeight));
    if (m_pHost) m_pHost->Actions().LoadToolbarImages(resourceId, resourceId);
    m_DefaultButtons = resource->buttons;
    SetButtons(resource->buttons);
    return true;
}

// Only CBRS_GRIPPER acts here, making the bar movable; the other bits are just kept for
// GetPaneStyle.
void CMFCToolBar::SetPaneStyle(unsigned style) {
    m_dwStyle = style;
    setMovable((style & CBRS_GRIPPER) != 0);
}

void CMFCToolBar::EnableDocking(unsigned alignment) {
    const Qt::ToolBarAreas areas = AreasOf(alignment);
    setAllowedAreas(areas);
    // A bar allowed no area cannot float either.
    setFloatable(areas != Qt::NoToolBarArea);
}

// Off deletes the widget action, and with it the button it owns and the menu parented to that
// button. On makes them once; later calls only update the command, label and quick flag and refill
// the menu.
void CMFCToolBar::EnableCustomizeButton(bool enable, int commandId, const QString& label, bool quickCustomize) {
    if (!enable) {
        delete m_pCustomizeAction;
        m_pCustomizeAction = nullptr;
        Rebuild();
        return;
    }
    m_nCustomizeCommand = commandId;
    m_strCustomizeLabel = label;
    m_bQuickCustomize = quickCustomize;
    if (!m_pCustomizeAction) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("customizeButton"));
        button->setText(QStringLiteral("▾"));
        button->setToolTip(label);
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        m_pCustomizeMenu = new QMenu(button);
        button->setMenu(m_pCustomizeMenu);
        // Refilled at each opening, so the checks follow buttons dragged since the last fill.
        connect(m_pCustomizeMenu, &QMenu::aboutToShow, this, [this] { FillCustomizeMenu(); });
        // Re-added after the buttons by every Rebuild.
        m_pCustomizeAction = new QWidgetAction(this);
        m_pCustomizeAction->setDefaultWidget(button);
    }
    GetCustomizeButton()->setToolTip(label);
    FillCustomizeMenu();
    Rebuild();
}

// Null while the customize button is off; the cast holds because the default widget is the
// QToolButton made in EnableCustomizeButton.
QToolButton* CMFCToolBar::GetCustomizeButton() const {
    return m_pCustomizeAction ? static_cast<QToolButton*>(m_pCustomizeAction->defaultWidget()) : nullptr;
}

// Needs the menu, so it runs only after EnableCustomizeButton has made it. Clearing drops the
// previous items and their toggled connections before new ones are added.
void CMFCToolBar::FillCustomizeMenu() {
    m_pCustomizeMenu->clear();
    if (m_bQuickCustomize && m_pHost) {
        QMenu* buttons = m_pCustomizeMenu->addMenu(QString::fromUtf8(kAddRemoveButtonsLabel));
        // The buttons of the bar's resource in their order, shown or not, then those added to it.
        std::vector<int> listed;
        // Each nonzero id once: defaults {1,0,2} with buttons {2,5} list 1, 2, 5; separators never
        // appear.
        for (const std::vector<int>* source : {&m_DefaultButtons, &m_Buttons}) {
            for (int id : *source) {
                if (id != 0 && std::find(listed.begin(), listed.end(), id) == listed.end()) listed.push_back(id);
            }
        }
        for (int id : listed) {
            QAction* command = m_pHost->Actions().Action(id);
            // No image: where a menu item has one, the image takes the place of the check mark.
            QAction* item = buttons->addAction(command->text().section(u'\t', 0, 0));
            item->setCheckable(true);
            // Checked before the toggled connection exists, so setting the initial state adds or
            // removes nothing.
            item->setChecked(std::find(m_Buttons.begin(), m_Buttons.end(), id) != m_Buttons.end());
            // Acts only when state and bar disagree, so a toggle matching the bar changes nothing.
            connect(item, &QAction::toggled, this, [this, id](bool on) {
                const auto at = std::find(m_Buttons.begin(), m_Buttons.end(), id);
                if (!on && at != m_Buttons.end()) {
                    RemoveButton(static_cast<int>(at - m_Buttons.begin()));
                } else if (on && at == m_Buttons.end()) {
                    // Back where the resource has it, after the buttons that precede it there.
                    const auto home = std::find(m_DefaultButtons.begin(), m_DefaultButtons.end(), id);
                    // The resource index is the insert index: defaults {1,2,3}, current {1,3},
                    // re-showing 2 inserts at 1, giving {1,2,3}; an id not among the defaults goes
                    // last.
                    InsertButton(id, home == m_DefaultButtons.end() ? static_cast<int>(m_Buttons.size())
                                                                    : static_cast<int>(home - m_DefaultButtons.begin()));
                }
            });
        }
        // Reset is offered only when the resource gave buttons.
        if (!m_DefaultButtons.empty()) {
            buttons->addSeparator();
            buttons->addAction(QString::fromUtf8(kResetToolbarLabel), this, [this] { ResetToDefault(); });
        }
    }
    // The customize command item is always last, with or without the quick list.
    QAction* customize = m_pCustomizeMenu->addAction(m_strCustomizeLabel);
    connect(customize, &QAction::triggered, this, [this] {
        // Without a host the item does nothing.
        if (m_pHost) m_pHost->Router().Execute(m_nCustomizeCommand);
    });
}

// Takes the list as given; ids are looked up only when Rebuild adds their actions.
void CMFCToolBar::SetButtons(std::vector<int> buttons) {
    m_Buttons = std::move(buttons);
    Rebuild();
}

// Index is clamped to 0..size, so -1 inserts first and 99 on a three-button bar appends. A nonzero
// command already present moves instead of repeating; separators (0) may repeat.
void CMFCToolBar::InsertButton(int commandId, int index) {
    index = std::clamp(index, 0, static_cast<int>(m_Buttons.size()));
    if (commandId != 0) {
        const auto at = std::find(m_Buttons.begin(), m_Buttons.end(), commandId);
        if (at != m_Buttons.end()) {
            MoveButton(static_cast<int>(at - m_Buttons.begin()), index);
            return;
        }
    }
    m_Buttons.insert(m_Buttons.begin() + index, commandId);
    Rebuild();
}

// An out-of-range index, such as the -1 of a drag from no bar, changes nothing.
void CMFCToolBar::RemoveButton(int index) {
    if (index < 0 || index >= static_cast<int>(m_Buttons.size())) return;
    m_Buttons.erase(m_Buttons.begin() + index);
    Rebuild();
}

// {A,B,C,D} from 0 to 3 (before D): erasing A gives {B,C,D}, to becomes 2, result {B,C,A,D}.
// Clamping to count-1, the size after removal, lets to equal count append: 0 to 4 gives {B,C,D,A}.
void CMFCToolBar::MoveButton(int from, int to) {
    const int count = static_cast<int>(m_Buttons.size());
    if (from < 0 || from >= count) return;
    const int command = m_Buttons[static_cast<size_t>(from)];
    m_Buttons.erase(m_Buttons.begin() + from);
    // to counts positions before the removal.
    if (to > from) --to;
    m_Buttons.insert(m_Buttons.begin() + std::clamp(to, 0, count - 1), command);
    Rebuild();
}

// Action i matches m_Buttons[i], which ButtonWidget, ButtonIndexAt and InsertIndexAt rely on; the
// customize action comes after them. Each nonzero id adds the host's action for its command,
// shared with its menu item, after setting its icon text to the plain label.
void CMFCToolBar::Rebuild() {
    clear();
    for (int id : m_Buttons) {
        if (id == 0 || !m_pHost) {
            addSeparator();
        } else {
            QAction* action = m_pHost->Actions().Action(id);
            // A button without an image shows its label.
            action->setIconText(PlainCommandLabel(action->text()));
            addAction(action);
        }
    }
    if (m_pCustomizeAction) addAction(m_pCustomizeAction);
    for (int i = 0; i < static_cast<int>(m_Buttons.size()); ++i) {
        // Filters each button widget of the current actions so a press reaches eventFilter before
        // the button reacts.
        if (QWidget* widget = ButtonWidget(i)) widget->installEventFilter(this);
    }
    // Every change, including LoadToolBar's first fill, is handed to the host for saving.
    if (m_pHost) m_pHost->ScheduleSaveState();
}


// The index counts in m_Buttons and actions() at once, so the customize action is never returned.
QWidget* CMFCToolBar::ButtonWidget(int index) const {
    const QList<QAction*> list = actions();
    if (index < 0 || index >= list.size() || index >= static_cast<int>(m_Buttons.size())) return nullptr;
    if (m_Buttons[static_cast<size_t>(index)] == 0) return nullptr;
    return widgetForAction(list[index]);
}

// Only the first m_Buttons.size() actions are checked, so a point on the customize button gives
// -1.
int CMFCToolBar::ButtonIndexAt(QPoint point) const {
    const QList<QAction*> list = actions();
    for (int i = 0; i < static_cast<int>(m_Buttons.size()) && i < list.size(); ++i) {
        QWidget* widget = widgetForAction(list[i]);
        if (widget && widget->geometry().contains(point)) return i;
    }
    return -1;
}

// Returns the first button whose centre lies past the point along the bar: centres at x 10, 30, 50
// and a drop at x 35 give 2; past the last centre gives the count, appending.
int CMFCToolBar::InsertIndexAt(QPoint point) const {
    const QList<QAction*> list = actions();
    const bool vertical = orientation() == Qt::Vertical;
    for (int i = 0; i < static_cast<int>(m_Buttons.size()) && i < list.size(); ++i) {
        QWidget* widget = widgetForAction(list[i]);
        if (!widget) continue;
        const QRect r = widget->geometry();
        if (vertical ? point.y() < r.center().y() : point.x() < r.center().x()) return i;
    }
    return static_cast<int>(m_Buttons.size());
}

void CMFCToolBar::SetTextLabels(bool on) {
    setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

// These statics share PlatformState::Current(), so a switch set through any bar applies to every
// bar.
void CMFCToolBar::EnableQuickCustomization(bool enable) { PlatformState::Current().quickCustomization = enable; }
bool CMFCToolBar::IsQuickCustomizationEnabled() { return PlatformState::Current().quickCustomization; }
void CMFCToolBar::SetCustomizeMode(bool on) { PlatformState::Current().customizeMode = on; }
bool CMFCToolBar::IsCustomizeMode() { return PlatformState::Current().customizeMode; }
CMFCToolBarImages* CMFCToolBar::GetUserImages() { return PlatformState::Current().userImages; }

// Keeps only the pointer; the owner must call ReleaseUserImages before the images go.
bool CMFCToolBar::SetUserImages(CMFCToolBarImages* images) {
    if (!images || !images->IsValid()) return false;
    PlatformState::Current().userImages = images;
    return true;
}

// Releasing a set that is not the registered one leaves the registered set in place.
void CMFCToolBar::ReleaseUserImages(const CMFCToolBarImages* images) {
    if (GetUserImages() == images) PlatformState::Current().userImages = nullptr;
}

void CMFCToolBar::SetBasicCommands(const std::list<unsigned>& commands) { PlatformState::Current().basicCommands = commands; }
const std::list<unsigned>& CMFCToolBar::GetBasicCommands() { return PlatformState::Current().basicCommands; }

// An empty list counts every command as basic.
bool CMFCToolBar::IsBasicCommand(unsigned commandId) {
    const std::list<unsigned>& list = GetBasicCommands();
    return list.empty() || std::find(list.begin(), list.end(), commandId) != list.end();
}

// True if any top-level host loaded the images. The load is evaluated before || loaded, so later
// hosts are not skipped once one succeeds.
bool CMFCToolBar::AddToolBarForImageCollection(int toolbarId, int bitmapId) {
    bool loaded = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* host = dynamic_cast<ToolBarHost*>(window)) {
            loaded = host->Actions().LoadToolbarImages(toolbarId, bitmapId != 0 ? bitmapId : toolbarId) || loaded;
        }
    }
    return loaded;
}

QString CMFCToolBar::ButtonMimeType() { return QString::fromLatin1(kButtonMimeType); }

// Three qint32 in the order ReadButtonMimeData reads back: command, bar id, index. The caller owns
// the result; QDrag::setMimeData takes it in StartButtonDrag.
QMimeData* CMFCToolBar::CreateButtonMimeData(int commandId, int sourceBarId, int sourceIndex) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(commandId) << qint32(sourceBarId) << qint32(sourceIndex);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kButtonMimeType), bytes);
    return data;
}

// Outputs stay untouched unless all three values were read; short data fails on the stream status.
bool CMFCToolBar::ReadButtonMimeData(const QMimeData* data, int& commandId, int& sourceBarId, int& sourceIndex) {
    if (!data || !data->hasFormat(QString::fromLatin1(kButtonMimeType))) return false;
    QDataStream stream(data->data(QString::fromLatin1(kButtonMimeType)));
    qint32 command = 0, bar = 0, index = 0;
    stream >> command >> bar >> index;
    if (stream.status() != QDataStream::Ok) return false;
    commandId = command;
    sourceBarId = bar;
    sourceIndex = index;
    return true;
}

// The target is taken before any removal. A drop on the bar it came from only moves the button.
bool CMFCToolBar::DropButton(const QMimeData* data, QPoint point) {
    int command = 0, sourceBar = 0, sourceIndex = -1;
    if (!ReadButtonMimeData(data, command, sourceBar, sourceIndex)) return false;
    int target = InsertIndexAt(point);
    if (sourceBar == m_nID && sourceIndex >= 0) {
        MoveButton(sourceIndex, target);
        return true;
    }
    // The source bar is looked up by id in this host and loses the button by index; the insert
    // then moves the command if this bar already has it.
    if (CMFCToolBar* source = m_pHost ? m_pHost->FindToolBar(sourceBar) : nullptr) source->RemoveButton(sourceIndex);
    InsertButton(command, target);
    return true;
}

// Only widgets parented to this bar, its button widgets, are handled here.
bool CMFCToolBar::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->parentWidget() != this) return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool alt = mouse->modifiers() & Qt::AltModifier;
        // Only the left button in customize mode, or with Alt under quick customization, starts
        // tracking; otherwise the button gets the click as usual.
        if (mouse->button() != Qt::LeftButton || !(IsCustomizeMode() || (IsQuickCustomizationEnabled() && alt))) break;
        // The widget-local position is mapped to bar coordinates for ButtonIndexAt; a press off
        // every button is not swallowed.
        m_nPressedIndex = ButtonIndexAt(widget->mapToParent(mouse->position().toPoint()));
        m_PressPos = mouse->globalPosition().toPoint();
        // Swallowing the press keeps the command from running when the button is grabbed.
        return m_nPressedIndex >= 0;
    }
    case QEvent::MouseMove: {
        if (m_nPressedIndex < 0) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves shorter than the start-drag distance are swallowed: with 10, a move 4 right and 3
        // down (7) starts nothing.
        if ((mouse->globalPosition().toPoint() - m_PressPos).manhattanLength() < QApplication::startDragDistance()) return true;
        const int index = m_nPressedIndex;
        // Cleared first, so no later move starts a second drag.
        m_nPressedIndex = -1;
        StartButtonDrag(index);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_nPressedIndex < 0) break;
        // A release without a drag ends tracking and is swallowed, so no click happens.
        m_nPressedIndex = -1;
        return true;
    default:
        break;
    }
    return QToolBar::eventFilter(watched, event);
}

// The drag pixmap is the button's rendered widget.
void CMFCToolBar::StartButtonDrag(int index) {
    if (index < 0 || index >= static_cast<int>(m_Buttons.size())) return;
    const int command = m_Buttons[static_cast<size_t>(index)];
    auto* drag = new QDrag(this);
    drag->setMimeData(CreateButtonMimeData(command, m_nID, index));
    if (QWidget* widget = ButtonWidget(index)) drag->setPixmap(widget->grab());
    // Dropped on a bar, the bar moves the button; dropped anywhere else, it goes.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction) RemoveButton(index);
}

namespace {

// Side of the square close button; its icon is 4 pixels smaller, and caption sizing and painting
// leave this plus 4 pixels for it.
constexpr int kCloseButtonSize = 16;

}  // namespace

bool CMFCToolBar::ShowsCloseButton() const {
    // The menu bar, for one, is there to stay: its entry in the list of bars is hidden.
    return isWindow() && !windowTitle().isEmpty() && toggleViewAction()->isVisible();
}

// Made on first need, afterwards only moved, hidden and shown; it sits at the caption's right end,
// 1 pixel in, centred vertically.
void CMFCToolBar::PlaceCloseButton() {
    if (!ShowsCloseButton()) {
        if (m_pCloseButton) m_pCloseButton->hide();
        return;
    }
    if (!m_pCloseButton) {
        m_pCloseButton = new QToolButton(this);
        m_pCloseButton->setObjectName(QStringLiteral("floatingBarClose"));
        m_pCloseButton->setAutoRaise(true);
        m_pCloseButton->setFocusPolicy(Qt::NoFocus);
        m_pCloseButton->setToolTip(QString::fromUtf8(kCloseFloatingBar));
        m_pCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
        m_pCloseButton->setIconSize(QSize(kCloseButtonSize - 4, kCloseButtonSize - 4));
        connect(m_pCloseButton, &QToolButton::clicked, this, [this] { hide(); });
    }
    const QRect caption = CaptionRect();
    m_pCloseButton->setGeometry(caption.right() - kCloseButtonSize - 1, caption.center().y() - kCloseButtonSize / 2,
                                kCloseButtonSize, kCloseButtonSize);
    m_pCloseButton->show();
    // Raised so the bar's own widgets do not cover it.
    m_pCloseButton->raise();
}

// Skipped while floating or when no area is reported, so m_LastDockedArea keeps the last real dock
// side (top before the bar first docks).
void CMFCToolBar::RememberDockedArea() {
    if (isWindow()) return;
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget())) {
        const Qt::ToolBarArea area = window->toolBarArea(this);
        if (area != Qt::NoToolBarArea) m_LastDockedArea = area;
    }
}

void CMFCToolBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    PlaceCloseButton();
}

void CMFCToolBar::moveEvent(QMoveEvent* event) {
    QToolBar::moveEvent(event);
    RememberDockedArea();
}

// Double clicks elsewhere go to the base class.
void CMFCToolBar::mouseDoubleClickEvent(QMouseEvent* event) {
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    // The title, or the grip of a bar without one (the menu bar).
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect grip = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    // addToolBar re-parents the bar, and re-parenting hides a widget, hence the show().
    if (window && isWindow() && event->button() == Qt::LeftButton && grip.contains(event->position().toPoint())) {
        window->addToolBar(m_LastDockedArea, this);
        show();
        event->accept();
        return;
    }
    QToolBar::mouseDoubleClickEvent(event);
}

// The style's grip rect, which UpdateCaption's sheet has widened to hold the title; empty while
// docked or untitled, which paintEvent tests.
QRect CMFCToolBar::CaptionRect() const {
    if (!isWindow() || windowTitle().isEmpty()) return {};
    QStyleOptionToolBar option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
}

void CMFCToolBar::UpdateCaption() {
    // The title sits in the bar's grip, widened to hold it: dragging the title moves the bar.
    QString sheet;
    if (isWindow() && !windowTitle().isEmpty()) {
        const QFontMetrics metrics(CaptionFont(this));
        const int closeRoom = ShowsCloseButton() ? kCloseButtonSize + 4 : 0;
        // Horizontal: title width plus 8 padding plus 20 for the close button, so a 100-pixel
        // title gives 128. Vertical: a text line plus 4, at least 18 so the 16-pixel button fits.
        sheet = orientation() == Qt::Horizontal
                    ? QStringLiteral("QToolBar::handle { width: %1px; }").arg(metrics.horizontalAdvance(windowTitle()) + 8 + closeRoom)
                    : QStringLiteral("QToolBar::handle { height: %1px; }").arg(std::max(metrics.height() + 4, kCloseButtonSize + 2));
        // Hides the style's grip drawing so only the painted title shows there.
        sheet += QStringLiteral(" QToolBar::handle { background: transparent; image: none; margin: 0px; }");
    }
    // Set only when it differs, as setting a sheet re-polishes the bar; docked, the bar gets the
    // empty sheet back.
    if (styleSheet() != sheet) {
        setStyleSheet(sheet);
        if (isWindow()) adjustSize();
    }
    // Last, so the close button lands in the caption as just resized.
    PlaceCloseButton();
}

// The title decides both the grip width and whether the close button shows.
void CMFCToolBar::changeEvent(QEvent* event) {
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) UpdateCaption();
}

void CMFCToolBar::showEvent(QShowEvent* event) {
    // A bar the stored layout floats is made a window before it shows.
    UpdateCaption();
    QToolBar::showEvent(event);
}

// Drawn over the style's painting.
void CMFCToolBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    const QRect caption = CaptionRect();
    if (caption.isEmpty()) return;
    QPainter painter(this);
    painter.setFont(CaptionFont(this));
    // 4 pixels in from the left, and clear of the close button on the right; the title is elided
    // to fit.
    const QRect text = caption.adjusted(4, 0, ShowsCloseButton() ? -(kCloseButtonSize + 4) : 0, 0);
    const QString title = painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, text.width());
    style()->drawItemText(&painter, text, Qt::AlignLeft | Qt::AlignVCenter, palette(), true, title, foregroundRole());
}

// Enter is decided like a move, so only button data is accepted.
void CMFCToolBar::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void CMFCToolBar::dragMoveEvent(QDragMoveEvent* event) {
    int command, bar, index;
    // Other data stays unaccepted, so no drop is offered here.
    if (!ReadButtonMimeData(event->mimeData(), command, bar, index)) return;
    // A button moves; a command from the dialog's list is a copy.
    if (event->possibleActions() & Qt::MoveAction) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

void CMFCToolBar::dropEvent(QDropEvent* event) {
    // The bars change after the drag has ended, not under the widgets it is still using.
    auto* data = new QMimeData;
    // The event's mime data belongs to the drag, so its formats are copied into an object the
    // queued call deletes.
    for (const QString& format : event->mimeData()->formats()) data->setData(format, event->mimeData()->data(format));
    const QPoint point = event->position().toPoint();
    // Accepting as a move makes the source's exec return other than IgnoreAction, so
    // StartButtonDrag does not remove the button itself; DropButton does.
    if (event->possibleActions() & Qt::MoveAction) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    // Queued so the edit runs after exec returns on the source side, not while the drag still uses
    // its widgets.
    QMetaObject::invokeMethod(this, [this, data, point] {
        DropButton(data, point);
        delete data;
    }, Qt::QueuedConnection);
}
