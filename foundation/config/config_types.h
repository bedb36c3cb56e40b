#pragma once
// Enumerations of the component configuration.

#include <string>

#include "foundation/ssl/ssl_types.h"

// The three provider choices of the security facade in one setting; libCustom when they
// match no row of the combinations.
enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomTolvaSoap, libWinCrypt, libCustom };

// Issue mode of fiscal documents (stored only).
enum TpcnTipoEmissao {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};

// A folder level of TArquivosConf::GetPath.
enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral };
// "(nenhum)", "CNPJ", "Modelo", "Data", "Literal".
std::string TagOrdenacaoPathToText(TTagOrdenacaoPath tag);

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };
