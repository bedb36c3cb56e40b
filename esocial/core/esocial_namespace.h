#pragma once
// Scheme and host of every eSocial namespace: events ("/schema/evt/..."), the lot
// ("/schema/lote/...") and the services ("/servicos/..."). The paths are fixed by the
// government's schemas; only this base is ours to configure.

inline constexpr const char* keSocialBaseURI = "http://www.esocial.gov.br";
