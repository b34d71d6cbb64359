/*
 * Keeps a fixed table of named colour sets and turns a chosen one into an application-wide Fusion
 * style, with a palette and a short style sheet built from its colours. "Windows", an empty name
 * and an unknown name all reset to Fusion with that style's standard palette and no style sheet.
 * The name last applied is held in a function-local static that currentStyle reads.
 */
#include "platform/desktop/ui/Styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <map>

namespace platform {

namespace {

// The eight colours of one style, in the order the table lists them, and whether the style is
// dark, which picks the placeholder and disabled greys.
struct StyleColours {
    QColor window, base, alternate, text, button, highlight, highlightedText, accent;
    bool dark;
};

const std::map<QString, StyleColours> &styleTable()
{
    // A std::map, so styleNames lists these after "Windows" in the map's sorted order of names,
    // not in the order written here.
    static const std::map<QString, StyleColours> table{
        {"Obsidian", {"#2b2f33", "#1f2326", "#272b2f", "#e6e6e6", "#363b40", "#3d7ab8", "#ffffff", "#5fa0dc", true}},
        {"Emerald Light Slate",
         {"#eef2f3", "#ffffff", "#f3f7f6", "#1e2b2f", "#dde5e6", "#2e9a6e", "#ffffff", "#1f7a55", false}},
        {"Amakrits", {"#2d2a2e", "#221f22", "#2a272b", "#f0e9dc", "#3a363b", "#b5651d", "#ffffff", "#d98b3f", true}},
        {"Auric", {"#3a3424", "#2c271a", "#342e20", "#f2e6c2", "#4a422d", "#c9a227", "#1c1a12", "#e0bb3f", true}},
        {"Carbon", {"#1e1e1e", "#141414", "#1a1a1a", "#dcdcdc", "#2d2d2d", "#5a5a5a", "#ffffff", "#8c8c8c", true}},
        {"Windows10 SlateGray",
         {"#e6e9ec", "#ffffff", "#f1f3f5", "#1d2329", "#d3d8de", "#708090", "#ffffff", "#4d5b69", false}},
        {"Charcoal Dark Slate",
         {"#2f3538", "#23282a", "#2a3033", "#e1e6e8", "#3b4246", "#4f6f7a", "#ffffff", "#7fa3ad", true}},
    };
    return table;
}

QPalette paletteFor(const StyleColours &c)
{
    // Starts from a default palette, so every role not set below keeps its default value.
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    // Tooltips reuse the base and text colours rather than having their own.
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.dark ? QColor("#8a9196") : QColor("#8a8f94"));
    p.setColor(QPalette::Link, c.accent);
    const QColor disabled = c.dark ? QColor("#7a7f84") : QColor("#9aa0a6");
    // Set after the roles given for every group above, so only the disabled group of these three
    // text roles differs from the active one.
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

QString styleSheetFor(const StyleColours &c)
{
    // %1 is the accent for borders, %2 the button colour for header sections, and %3 and %4 the
    // highlight colours of a selected menu item.
    return QStringLiteral("QStatusBar { border-top: 1px solid %1; }"
                          "QHeaderView::section { background: %2; padding: 3px 6px; border: 0;"
                          " border-right: 1px solid %1; border-bottom: 1px solid %1; }"
                          "QMenuBar::item:selected, QMenu::item:selected { background: %3; color: %4; }")
        .arg(c.accent.name(), c.button.name(), c.highlight.name(), c.highlightedText.name());
}

QString &current()
{
    static QString name;
    return name;
}

void applyPlatformLook()
{
    // Fusion is set in this case too; only the palette and the style sheet differ from the
    // coloured styles.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // The new style's standard palette replaces any palette a coloured style set before.
    QApplication::setPalette(QApplication::style()->standardPalette());
    qApp->setStyleSheet(QString());
}

} // namespace

QStringList styleNames()
{
    QStringList names{"Windows"};
    for (const auto &[name, colours] : styleTable())
        names << name;
    return names;
}

bool applyStyle(const QString &name)
{
    const auto it = styleTable().find(name);
    if (it == styleTable().end()) {
        applyPlatformLook();
        // An empty or unknown name is stored as empty, so currentStyle never reports a name that
        // was not applied; "Windows" is kept and reported as success.
        current() = name == "Windows" ? name : QString();
        return name == "Windows";
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(paletteFor(it->second));
    qApp->setStyleSheet(styleSheetFor(it->second));
    current() = name;
    return true;
}

QString currentStyle() { return current(); }

} // namespace platform
