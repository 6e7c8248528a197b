/*
 * Edits a scale serial port's settings in a modal form. The constructor fills six combos, each
 * option carrying its value as item data, and preselects the current values of the ComPort it is
 * given. Only OK writes back, through aplica, into that same ComPort, which the dialog holds by
 * reference; Cancel leaves it untouched. configura builds the dialog, runs it and reports whether
 * it was accepted.
 */
#include "detail/DialogoPorta.h"

#include "platform/widgets/Guard.h"
#include "scale/PortaSerial.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSerialPortInfo>

// porta_ is a reference, so the ComPort must outlive the dialog; configura keeps both in one
// scope.
DialogoPorta::DialogoPorta(scale::ComPort& porta, QWidget* parent)
    : QDialog(parent)
    , porta_(porta)
{
    setObjectName(QStringLiteral("DialogoPorta"));
    setWindowTitle(tr("Porta serial da balança"));
    auto* f = new QFormLayout(this);
    auto combo = [this](const char* nome, const QString& acessivel) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setAccessibleName(acessivel);
        return c;
    };
    cmbPorta = combo("cmbPorta", tr("Porta"));
    // The combo is editable, so a port missing from the list can be typed. The fixed COM1 to COM20
    // entries come first, followed by the locations the system reports.
    cmbPorta->setEditable(true);
    for (int i = 1; i <= 20; ++i)
        cmbPorta->addItem(QStringLiteral("COM%1").arg(i));
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        cmbPorta->addItem(info.systemLocation());
    // On an editable combo this shows the stored port even when it is in neither list.
    cmbPorta->setCurrentText(porta.port());
    cmbVelocidade = combo("cmbVelocidade", tr("Velocidade"));
    for (int baud : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000})
        cmbVelocidade->addItem(QString::number(baud), baud);
    // findData gives -1 for a rate not in the list; max with 0 then selects the first entry, 110,
    // and OK would write that rate back. The same fallback applies to every combo below.
    cmbVelocidade->setCurrentIndex(std::max(0, cmbVelocidade->findData(porta.baudRate())));
    cmbBitsDados = combo("cmbBitsDados", tr("Bits de dados"));
    for (int bits : {5, 6, 7, 8})
        cmbBitsDados->addItem(QString::number(bits), bits);
    cmbBitsDados->setCurrentIndex(std::max(0, cmbBitsDados->findData(porta.dataBits())));
    cmbParidade = combo("cmbParidade", tr("Paridade"));
    // Enum values are stored as int item data, and aplica casts them back to the scale enums.
    cmbParidade->addItem(tr("Nenhuma"), int(scale::Parity::None));
    cmbParidade->addItem(tr("Ímpar"), int(scale::Parity::Odd));
    cmbParidade->addItem(tr("Par"), int(scale::Parity::Even));
    cmbParidade->addItem(tr("Marca"), int(scale::Parity::Mark));
    cmbParidade->addItem(tr("Espaço"), int(scale::Parity::Space));
    cmbParidade->setCurrentIndex(std::max(0, cmbParidade->findData(int(porta.parity()))));
    cmbBitsParada = combo("cmbBitsParada", tr("Bits de parada"));
    cmbBitsParada->addItem(QStringLiteral("1"), int(scale::StopBits::One));
    cmbBitsParada->addItem(QStringLiteral("1,5"), int(scale::StopBits::OnePointFive));
    cmbBitsParada->addItem(QStringLiteral("2"), int(scale::StopBits::Two));
    cmbBitsParada->setCurrentIndex(std::max(0, cmbBitsParada->findData(int(porta.stopBits()))));
    cmbControleFluxo = combo("cmbControleFluxo", tr("Controle de fluxo"));
    cmbControleFluxo->addItem(tr("Nenhum"), int(scale::FlowControl::None));
    cmbControleFluxo->addItem(tr("Hardware"), int(scale::FlowControl::Hardware));
    cmbControleFluxo->addItem(tr("Software"), int(scale::FlowControl::Software));
    cmbControleFluxo->setCurrentIndex(std::max(0, cmbControleFluxo->findData(int(porta.flowControl()))));
    f->addRow(tr("Porta"), cmbPorta);
    f->addRow(tr("Velocidade"), cmbVelocidade);
    f->addRow(tr("Bits de dados"), cmbBitsDados);
    f->addRow(tr("Paridade"), cmbParidade);
    f->addRow(tr("Bits de parada"), cmbBitsParada);
    f->addRow(tr("Controle de fluxo"), cmbControleFluxo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    f->addRow(botoes);
    // aplica runs before accept, so the port changes only when the dialog is confirmed.
    ui::onSignal(botoes, &QDialogButtonBox::accepted, this, [this] {
        aplica();
        accept();
    });
    ui::onSignal(botoes, &QDialogButtonBox::rejected, this, [this] { reject(); });
}

void DialogoPorta::aplica()
{
    // The typed name is trimmed; an empty text is passed on as an empty port name.
    porta_.setPort(cmbPorta->currentText().trimmed());
    porta_.setBaudRate(cmbVelocidade->currentData().toInt());
    porta_.setDataBits(cmbBitsDados->currentData().toInt());
    porta_.setParity(scale::Parity(cmbParidade->currentData().toInt()));
    porta_.setStopBits(scale::StopBits(cmbBitsParada->currentData().toInt()));
    porta_.setFlowControl(scale::FlowControl(cmbControleFluxo->currentData().toInt()));
}

// Runs the dialog modally on the stack. True means OK was pressed, and porta already holds the new
// settings.
bool DialogoPorta::configura(scale::ComPort& porta, QWidget* parent)
{
    DialogoPorta d(porta, parent);
    return d.exec() == QDialog::Accepted;
}
