// Keeps one calculator per user: the first process listens on the user's local socket; a later
// one only asks it to come to the front and ends, so no two share one continuous memory.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace quillet {

class InstanceGuard : public QObject {
    Q_OBJECT

public:
    explicit InstanceGuard(QString socketPath, QObject* parent = nullptr);

    // True when this process is the user's first: it now answers later ones. False when another
    // process answered and has been asked to come to the front.
    bool claim();

    const QString& socketPath() const { return socketPath_; }

    // $XDG_RUNTIME_DIR/quillet-instance, which is the user's alone; without that folder, a name
    // with the user's id in the temporary folder.
    static QString socketPathForUser();

signals:
    // A later process asked for the window.
    void activationRequested();

private:
    bool askRunningInstance();
    void answer();

    QString socketPath_;
    QLocalServer server_;
};

} // namespace quillet
