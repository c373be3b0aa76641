#pragma once

#include <QByteArray>

namespace Firebird {
class IAttachment;
}

namespace fb {

// An attachment to one database file through the embedded engine only (never a server), so that
// a running server can never take the file. Detaches when destroyed.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The path in UTF-8, whatever the locale.
    void Connect(const QByteArray &path, const QByteArray &user, const QByteArray &password);
    void Disconnect();
    bool IsConnected() const { return Attachment != nullptr; }
    Firebird::IAttachment *Handle() const { return Attachment; }

private:
    Firebird::IAttachment *Attachment = nullptr;
};

} // namespace fb
