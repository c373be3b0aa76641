#pragma once

// Where a compile shows how far it is: the transfer window's progress bar, or nothing.
class CompileProgress {
public:
    virtual ~CompileProgress() = default;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
};
