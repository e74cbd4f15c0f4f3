// Shows a receipt print job, such as a file the file sink wrote, the way the printer would put
// it on paper: as text on standard output, and as a picture with --png.
#include "services/print/receipt_render.h"
#include "ui/receipt_image.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Pictures are drawn off screen: no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows an ESC/POS receipt as text or a PNG."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("job"), QStringLiteral("The print job's bytes."));
    const QCommandLineOption png(QStringLiteral("png"),
                                 QStringLiteral("Also write the receipt as a picture."),
                                 QStringLiteral("file"));
    parser.addOption(png);
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QFile job(parser.positionalArguments().constFirst());
    if (!job.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << job.fileName() << ": " << job.errorString() << '\n';
        return 1;
    }
    const QList<pdv::print::PaperLine> paper = pdv::print::readPaper(job.readAll());
    QTextStream(stdout) << pdv::print::paperText(paper);
    if (parser.isSet(png) && !pdv::ui::receiptImage(paper).save(parser.value(png))) {
        QTextStream(stderr) << parser.value(png) << ": cannot be written\n";
        return 1;
    }
    return 0;
}
