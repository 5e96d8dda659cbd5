/*
 * Collects section, figure and note rows in order and prints them as one aligned table, with the
 * column widths taken from the widest figure row.
 */
#include "ResultTable.h"

#include <algorithm>

namespace {


const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Met: return "yes";
    case Verdict::Missed: return "NO";
    // NoGoal prints an empty met column.
    default: return "";
    }
}

} // namespace

Verdict AtMost(double value, double limit)
{
    // A value equal to the limit counts as met.
    return value <= limit ? Verdict::Met : Verdict::Missed;
}

void ResultTable::AddSection(const std::string& title)
{
    rows_.push_back({Kind::Section, title, {}, {}, Verdict::NoGoal});
}

void ResultTable::AddFigure(const std::string& name, const std::string& value,
                            const std::string& goal, Verdict verdict)
{
    rows_.push_back({Kind::Figure, name, value, goal, verdict});
}

void ResultTable::AddNote(const std::string& text)
{
    rows_.push_back({Kind::Note, text, {}, {}, Verdict::NoGoal});
}

void ResultTable::Print(std::FILE* out) const
{
    // The minimum widths are the lengths of the header words, so short figures never narrow the
    // header.
    int nameWidth = 6;
    int valueWidth = 5;
    int goalWidth = 4;
    // Only figure rows count toward the widths; section and note texts may run past the columns.
    for (const Row& row : rows_) {
        if (row.kind != Kind::Figure)
            continue;
        // Two more than the name, because figure rows are indented two spaces and printed in
        // nameWidth - 2.
        nameWidth = std::max(nameWidth, int(row.name.size()) + 2);
        valueWidth = std::max(valueWidth, int(row.value.size()));
        goalWidth = std::max(goalWidth, int(row.goal.size()));
    }
    std::fprintf(out, "%-*s %*s  %-*s %s\n", nameWidth, "figure", valueWidth, "value", goalWidth,
                 "goal", "met");
    std::fprintf(out, "%s\n",
                 std::string(size_t(nameWidth + valueWidth + goalWidth + 8), '-').c_str());
    for (const Row& row : rows_) {
        switch (row.kind) {
        case Kind::Section: std::fprintf(out, "%s\n", row.name.c_str()); break;
        case Kind::Figure:
            std::fprintf(out, "  %-*s %*s  %-*s %s\n", nameWidth - 2, row.name.c_str(), valueWidth,
                         row.value.c_str(), goalWidth, row.goal.c_str(), VerdictText(row.verdict));
            break;
        case Kind::Note: std::fprintf(out, "    (%s)\n", row.name.c_str()); break;
        }
    }
    std::fflush(out);
}
