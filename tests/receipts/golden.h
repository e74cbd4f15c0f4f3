#pragma once

#include <QFile>
#include <QString>
#include <QTest>

namespace pdv::testing {

// Compares a rendered receipt with tests/receipts/golden/<name>.txt. With PDV_UPDATE_GOLDEN set
// the file is written instead, to be read by a person before it is committed.
inline bool matchesGolden(const QString &name, const QString &rendered)
{
    const QString path = QStringLiteral(PDV_GOLDEN_DIR "/%1.txt").arg(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("PDV_UPDATE_GOLDEN")) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(rendered.toUtf8());
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("no golden receipt %s", qPrintable(path));
        return false;
    }
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == rendered)
        return true;
    qWarning().noquote() << "rendered receipt" << name << "\n" << rendered;
    return false;
}

} // namespace pdv::testing
