#pragma once

// How a project load ended. The editor rebuilds its tree from the database whatever the outcome;
// the outcome tells it what the database now holds.
enum class LoadOutcome {
    Loaded,            // the file's content replaced the configuration
    KeptPrevious,      // refused: the database holds what it held before
    ReplacedByDefault, // refused: the database now holds the default configuration
    NotWritten,        // the database could not be written (a full disk): it holds what it held before
};

inline bool IsLoaded(LoadOutcome outcome)
{
    return outcome == LoadOutcome::Loaded;
}
