#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Whether a figure reaches its goal. Information only: the benchmark never fails on one.
enum class Verdict { NoGoal, Met, Missed };

Verdict AtMost(double value, double limit);

// The one table the benchmark prints: sections of figures, each with its value, and for
// those that have one, the goal and whether it is met.
class ResultTable {
public:
    void AddSection(const std::string& title);
    void AddFigure(const std::string& name, const std::string& value, const std::string& goal = {},
                   Verdict verdict = Verdict::NoGoal);
    void AddNote(const std::string& text);

    void Print(std::FILE* out) const;

private:
    enum class Kind { Section, Figure, Note };
    struct Row {
        Kind kind;
        std::string name;
        std::string value;
        std::string goal;
        Verdict verdict;
    };
    std::vector<Row> rows_;
};
