#include "ui/ParagraphLayout.h"

#include "reports/RtfReader.h"

#include <QTextLayout>

namespace vesk {

QFont DocumentFont() {
    // The program's documents name "MS Sans Serif"; any plain sans face stands in for it.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // Log lines are plain Latin text as a rule and need no shaping, which a long log would spend
    // most of its layout on; text that does need it is still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

RunFonts::RunFonts(QPaintDevice* device) : device_(device), base_(DocumentFont()) {}

const QFont& RunFonts::Of(const RtfRun& run) {
    const auto key = std::make_tuple(run.bold, run.italic, run.underline, run.halfPoints);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        QFont font = device_ != nullptr ? QFont(base_, device_) : base_;
        font.setBold(run.bold);
        font.setItalic(run.italic);
        font.setUnderline(run.underline);
        font.setPointSizeF(run.halfPoints / 2.0);
        found = fonts_.emplace(key, font).first;
    }
    return found->second;
}

void StyleEmptyParagraphs(std::vector<RtfParagraph>& paragraphs) {
    RtfRun style;
    for (RtfParagraph& paragraph : paragraphs) {
        if (paragraph.runs.empty()) {
            paragraph.runs.push_back(style);
        } else {
            style = paragraph.runs.back();
            style.text.clear();
        }
    }
}

QString LayoutText(const RtfParagraph& paragraph) {
    QString text;
    for (const RtfRun& run : paragraph.runs) text += QString::fromStdString(run.text);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

void FillLayout(QTextLayout& layout, const RtfParagraph& paragraph, RunFonts& fonts) {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(static_cast<qsizetype>(paragraph.runs.size()));
    for (const RtfRun& run : paragraph.runs) {
        QString piece = QString::fromStdString(run.text);
        piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(text.size());
        range.length = static_cast<int>(piece.size());
        range.format.setFont(fonts.Of(run));
        formats.append(range);
        text += piece;
    }
    layout.setText(text);
    layout.setFont(fonts.Of(paragraph.runs.front()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
}

}  // namespace vesk
