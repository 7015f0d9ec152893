#pragma once

class QPrinter;
class QWidget;

namespace vesk {

class RichTextView;

// "Print...": asks for a printer and prints what the view holds. A cancelled dialog does
// nothing; a failure shows "Print Error: " with its number and description.
void PrintView(RichTextView& view, QWidget* parent);

// Prints the view's document onto a printer already chosen: 8.5-point text at 12 points, lines up
// to 12000 twips and inside the printer's margins, at least 15 mm from every edge of the paper. The
// view is never touched. Long printing shows its progress; Cancel prints nothing and leaves a file
// printed to as it was. Shows "Print Error: " when no job can be opened or the file not written.
void PrintOnPrinter(const RichTextView& view, QPrinter& printer, QWidget* parent);

}  // namespace vesk
