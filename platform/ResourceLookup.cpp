/*
 * Looks up the program's numbered resources in the set held by the current PlatformState, scanning
 * each list for the first matching id. The set holds only spans, so the pointers returned point
 * into the caller's arrays. Images come from each resource's draw function at lookup time, and
 * toolbar bitmaps are cut into one image per button.
 */
#include "platform/ResourceLookup.h"

#include "platform/PlatformState.h"

#include <QPixmap>

namespace {

// The set is read on every lookup, so a Reset or a different current state changes what is found.
const ResourceSet& Resources() { return PlatformState::Current().resources; }

const MenuItem* FindIn(const std::vector<MenuItem>& items, int commandId) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == commandId) return &item;
        if (item.kind != MenuItem::Kind::Popup) continue;
        // The search is depth first: a popup's items are searched before the entries that follow
        // the popup.
        if (const MenuItem* found = FindIn(item.items, commandId)) return found;
    }
    return nullptr;
}
}  // namespace

void SetProgramResources(const ResourceSet& resources) { PlatformState::Current().resources = resources; }

const MenuResource* FindMenuResource(int id) {
    for (const MenuResource& menu : Resources().menus) {
        if (menu.id == id) return &menu;
    }
    return nullptr;
}

const AcceleratorResource* FindAcceleratorResource(int id) {
    for (const AcceleratorResource& table : Resources().accelerators) {
        if (table.id == id) return &table;
    }
    return nullptr;
}

const MenuItem* FindMenuItem(int commandId) {
    for (const MenuResource& menu : Resources().menus) {
        if (const MenuItem* found = FindIn(menu.items, commandId)) return found;
    }
    return nullptr;
}

const ToolbarResource* FindToolbarResource(int id) {
    for (const ToolbarResource& toolbar : Resources().toolbars) {
        if (toolbar.id == id) return &toolbar;
    }
    return nullptr;
}

QImage LoadBitmapResource(int id) {
    for (const BitmapResource& bitmap : Resources().bitmaps) {
        if (bitmap.id == id) return bitmap.draw();
    }
    return {};
}

std::vector<IconImage> LoadIconImages(int id) {
    for (const IconResource& icon : Resources().icons) {
        if (icon.id == id) return icon.draw();
    }
    return {};
}

QIcon LoadIconResource(int id) {
    QIcon icon;
    for (const IconImage& image : LoadIconImages(id)) {
        // Only 32-bit images are used, so an icon with only 4- or 8-bit images yields a null
        // QIcon.
        if (image.bitsPerPixel == 32) icon.addPixmap(QPixmap::fromImage(image.image));
    }
    return icon;
}

std::vector<QImage> ToolbarButtonImages(int toolbarId, int bitmapId) {
    const ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    // Converting to ARGB32 lets each scan line be read as QRgb values. A missing bitmap is still
    // null after the conversion.
    const QImage bitmap = LoadBitmapResource(bitmapId).convertToFormat(QImage::Format_ARGB32);
    if (!toolbar || bitmap.isNull()) return {};
    std::vector<QImage> images;
    // Leftover columns narrower than a button are dropped: a 100-pixel bitmap with 16-pixel
    // buttons gives 6 images. Each image keeps the bitmap's full height.
    for (int x = 0; x + toolbar->buttonWidth <= bitmap.width(); x += toolbar->buttonWidth) {
        QImage image = bitmap.copy(x, 0, toolbar->buttonWidth, bitmap.height());
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int i = 0; i < image.width(); ++i) {
                // Only pixels exactly equal to the opaque background colour become fully
                // transparent.
                if (line[i] == kToolbarBackground) line[i] = 0;
            }
        }
        images.push_back(image);
    }
    return images;
}

QString LoadResourceString(int id) {
    for (const StringResource& entry : Resources().strings) {
        if (entry.id == id) return QString::fromUtf8(entry.text);
    }
    return {};
}

// With no newline, the prompt part is the whole string and the tooltip part is empty.
QString PromptPart(const QString& prompt) { return prompt.section(u'\n', 0, 0); }

QString TooltipPart(const QString& prompt) { return prompt.section(u'\n', 1, 1); }
