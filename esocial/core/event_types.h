#pragma once
// The enumerations that name things of the eSocial model rather than carry
// field codes: event types, layout versions, XSD schemas, the two batch
// services, employer kinds, table-event operations, component status and the
// kinds of raw exchange, with their conversions.

#include <string>
#include <string_view>

// Employer kind. From tePessoaFisica on the employer is identified by its full
// 14-digit number; the first two kinds by the first 8 characters (the root).
enum class TEmpregador {
  tePessoaJuridica,
  teOrgaoPublico,
  tePessoaFisica,
  teOrgaoPublicoExecutivoFederal,
  teOrgaoPublicoLegislativoFederal,
  teOrgaoPublicoJudiciarioFederal,
  teOrgaoPublicoAutonomoFederal
};

// Kind of raw XML handed to the application's transmission callback.
enum class TeSocialEventos { eseEnvioLote, eseRetornoLote, eseEnvioConsulta, eseRetornoConsulta };

// Operation of a table event: the groups "inclusao", "alteracao", "exclusao".
enum class TModoLancamento { mlInclusao, mlAlteracao, mlExclusao };

// The XSD of an event or service. The value name without its leading "sch" is
// the XSD base name (eSocialSchemaToText): mind schevtReabreEvper, whose file
// is spelled with a lower-case "per" unlike its root element evtReabreEvPer.
enum class TeSocialSchema {
  schErro,
  schConsultaLoteEventos,
  schEnvioLoteEventos,
  schevtAdesao,
  schevtAdmissao,
  schevtAdmPrelim,
  schevtAfastTemp,
  schevtAltCadastral,
  schevtAltContratual,
  schevtAqProd,
  schevtAvPrevio,
  schevtBasesTrab,
  schevtBenPrRP,
  schevtCadInicial,
  schevtCAT,
  schevtCdBenPrRP,
  schevtComProd,
  schevtContratAvNP,
  schevtContrSindPatr,
  schevtConvInterm,
  schevtCS,
  schevtDeslig,
  schevtExclusao,
  schevtExpRisco,
  schevtFechaEvPer,
  schevtInfoComplPer,
  schevtInfoEmpregador,
  schevtInsApo,
  schevtIrrf,
  schevtIrrfBenef,
  schevtMonit,
  schevtPgtos,
  schevtReabreEvper,
  schevtReintegr,
  schevtRemun,
  schevtRmnRPPS,
  schevtTabAmbiente,
  schevtTabCargo,
  schevtTabCarreira,
  schevtTabEstab,
  schevtTabFuncao,
  schevtTabHorTur,
  schevtTabLotacao,
  schevtTabOperPort,
  schevtTabProcesso,
  schevtTabRubrica,
  schevtTotConting,
  schevtTSVAltContr,
  schevtTSVInicio,
  schevtTSVTermino,
  schRetornoEnvioLoteEventos,
  schRetornoEvento,
  schRetornoProcessamentoLote
};

// The two batch services.
enum class TLayOut { LayEnvioLoteEventos, LayConsultaLoteEventos };

// Status of the eSocial component.
enum class TStatusVrexeSocial { stIdle, stEnvLoteEventos, stConsultaLote };

// The event type. The order is not numeric (teS2100 stands between teS1080
// and teS1200); the types from teS1000 to teS3000 have a root element.
enum class TTipoEvento {
  teS1000,
  teS1005,
  teS1010,
  teS1020,
  teS1030,
  teS1035,
  teS1040,
  teS1050,
  teS1060,
  teS1070,
  teS1080,
  teS2100,
  teS1200,
  teS1202,
  teS1207,
  teS1210,
  teS1220,
  teS1250,
  teS1260,
  teS1270,
  teS1280,
  teS1295,
  teS1298,
  teS1299,
  teS1300,
  teS2190,
  teS2200,
  teS2205,
  teS2206,
  teS2210,
  teS2220,
  teS2230,
  teS2240,
  teS2241,
  teS2250,
  teS2260,
  teS2298,
  teS2299,
  teS2300,
  teS2305,
  teS2306,
  teS2399,
  teS2400,
  teS3000,
  teS4000,
  teS4999,
  teS5001,
  teS5002,
  teS5003,
  teS5011,
  teS5012,
  teS5013
};

// Layout version. Writers compare values in this order (ve02_04_01 <
// ve02_04_02 < ve02_05_00): `VersaoDF >= TVersaoeSocial::ve02_04_02`.
enum class TVersaoeSocial { ve02_04_01, ve02_04_02, ve02_05_00 };

// Event code: "S-1000" ...
std::string TipoEventoToText(TTipoEvento tipo);
// The type whose event code equals `code` ignoring case; ok=false and teS1000
// when none does.
TTipoEvento TextToTipoEvento(bool& ok, const std::string& code);

// Root element of the event ("evtInfoEmpregador"); S-2100, S-1220 and S-2305
// carry their event code instead. "" for the types from teS4000 on, which
// have no root element.
std::string TipoEventoToRootName(TTipoEvento tipo);

// Schema of the event type; schErro for a type without an event schema.
TeSocialSchema TipoEventoToeSocialSchema(TTipoEvento tipo);

// XSD base name: "evtInfoEmpregador", "EnvioLoteEventos", "Erro" ...
std::string eSocialSchemaToText(TeSocialSchema schema);

// Detects the type of an event document: the first type (teS1000..teS3000 in
// declaration order) whose probe `<` + root + ` Id="` occurs in the text,
// case-sensitively. ok=false and teS1000 when the text is no recognised
// eSocial event; callers must check ok rather than trust the type.
TTipoEvento XmlTextToTipoEvento(bool& ok, std::string_view xml);

// Service key of the services INI: "EnviarLoteEventos", "ConsultarLoteEventos".
std::string LayOutToText(TLayOut layout);
// The inverse ignoring case; ok=false and LayEnvioLoteEventos otherwise.
TLayOut TextToLayOut(bool& ok, const std::string& text);
// Schema of a batch service.
TeSocialSchema LayOutToeSocialSchema(TLayOut layout);

// "02_04_01", "02_04_02", "02_05_00": namespaces, XSD file names, batch.
std::string VersaoeSocialToText(TVersaoeSocial versao);
// 2.0401, 2.0402, 2.05 (0 for any other value).
double VersaoeSocialToNumber(TVersaoeSocial versao);
