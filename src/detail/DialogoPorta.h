#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;
namespace scale {
class ComPort;
}

// The serial port's set-up dialog: port, baud rate, data bits, parity, stop bits and flow
// control of a ComPort. OK writes them into the port (closed); Cancel leaves it as it was.
class DialogoPorta : public QDialog {
    Q_OBJECT
public:
    explicit DialogoPorta(scale::ComPort& porta, QWidget* parent = nullptr);
    // Shows the dialog modally; true when the user accepted (the port then has the new settings).
    static bool configura(scale::ComPort& porta, QWidget* parent);

    QComboBox* cmbPorta;
    QComboBox* cmbVelocidade;
    QComboBox* cmbBitsDados;
    QComboBox* cmbParidade;
    QComboBox* cmbBitsParada;
    QComboBox* cmbControleFluxo;

private:
    void aplica();
    scale::ComPort& porta_;
};
