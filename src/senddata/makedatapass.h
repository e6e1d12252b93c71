#pragma once
// The data-making pass: for every text-and-picture, title and animation area of every program of
// every screen it makes the area's send folder, removes the pictures left there and has the
// area's renderer write its frames anew, so that the senders find exactly the current frames.

#include <QHash>
#include <QString>
#include <functional>

class IniFile;

class MakeDataPass {
public:
    // Writes the frames of one area: (folder with its closing "/", area section name); false when
    // a frame could not be written.
    using Renderer = std::function<bool(const QString &prefix, const QString &section)>;

    // Renderers by AreaType. Types 2, 5 and 11 get their folder; a type without a renderer keeps
    // it empty.
    QHash<int, Renderer> renderers;
    // Progress after each step: position and maximum of the bar.
    std::function<void(int position, int maximum)> progress;
    // The screen and program being made (0 before the first): after a throw, the one that could
    // not be made.
    int screen = 0;
    int program = 0;
    // Asked after each step: false stops the pass there (its window was closed meanwhile).
    std::function<bool()> keepGoing;
    // Threads that make the areas' frames. 0: the calling thread makes them, with progress and
    // keepGoing between areas. More: the calling thread hands the areas out in order and turns
    // its event loop while the workers make them (progress and keepGoing are called there, as
    // areas are done); the renderers are then called from several threads at once and must be
    // safe so (standardRenderers are, over a project no other thread writes: a snapshot).
    int workers = 0;

    // The renderers of the text, title and animation areas for a project.
    static QHash<int, Renderer> standardRenderers(IniFile &project, const QString &projectFolder);

    // Runs the pass from the bar's starting position and maximum. Throws CreateDirError when a
    // folder cannot be made, UserError when a renderer could not write its frames; folders and
    // files made so far stay. False when keepGoing stopped it before the end.
    bool run(const IniFile &project, const QString &projectFolder, int position, int maximum);

    // The area types that get frames.
    static bool rendersType(int type) { return type == 2 || type == 5 || type == 11; }

    // How many areas of a project get frames. A pass of up to one full program's areas is made
    // sooner on the calling thread: a new worker first loads fonts of its own, which takes longer
    // than making such a pass where the fonts are loaded already.
    static int framedAreaCount(const IniFile &project);
    static constexpr int MostAreasMadeHere = 8;
    // The name the worker threads carry while they live.
    static constexpr const char *ThreadName = "data pass";

private:
    bool runHere(const IniFile &project, const QString &projectFolder, int position, int maximum);
    bool runOnWorkers(const IniFile &project, const QString &projectFolder, int position, int maximum);
};
