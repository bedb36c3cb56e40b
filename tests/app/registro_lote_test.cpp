// The lot record's table answers the same with its index and without it (a
// table an earlier version made, or whose index was removed): the next
// number, the free row taken again, the pending lots and a protocol's lot,
// also after another program wrote a row in between. Two copies making the
// table at once make it once.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/dm_esocial.h"
#include "app/core/registro_lote.h"
#include "platform/xbase/table.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/outro_processo.h"

namespace {

namespace fs = std::filesystem;

std::vector<int64_t> Numeros(const std::vector<TLoteGravado>& lotes) {
  std::vector<int64_t> n;
  for (const TLoteGravado& l : lotes) n.push_back(l.numero);
  return n;
}

TRespostaEnvio Resposta(const std::string& protocolo) {
  TRespostaEnvio r;
  r.codigo = "201";
  r.descricao = "Lote recebido com sucesso.";
  r.protocolo = protocolo;
  return r;
}

// Another copy of the program takes a free row for its own lot.
void OutroProgramaOcupa(const fs::path& empresa, uint32_t linha, int64_t numero) {
  kvtest::EmOutroProcesso([&] {
    xbase::TConnection c(empresa.string());
    xbase::TTable t(c, "ES_LOTE");
    t.Open();
    if (!t.GoTo(linha)) return false;
    t.Edit();
    t.FieldByName("LOTE").SetAsInteger(numero);
    t.FieldByName("SITUACAO").SetAsString("H");
    t.FieldByName("PROTOCOLO").SetAsString("P-OUTRO");
    t.Post();
    return true;
  });
}

TLoteGravado GravaUm(TRegistroLote& registro, const std::string& id) {
  TTabelaEnvio envio;
  TLinhaEnvio l;
  l.EVENTO = "S-1000";
  l.TIPO = "Empresa";
  l.TIPO_REG = 56;
  l.REGISTRO = "1";
  l.OPCAO = 1;
  l.NR_ID = id;
  envio.Append(l);
  return registro.Grava(envio, {{id, "<eSocial>" + id + "</eSocial>", ""}}, 1);
}

TEST(RegistroLote, MesmasRespostasComESemIndice) {
  for (const bool comIndice : {true, false}) {
    SCOPED_TRACE(comIndice ? "com ES_LOTE.CDX" : "sem ES_LOTE.CDX");
    kvtest::TEmpresaTeste e("--employees 1");
    e.Abre();
    TRegistroLote registro(e.dm());
    EXPECT_FALSE(registro.HaPendentes());
    EXPECT_FALSE(registro.DoProtocolo("P-1").has_value());

    auto grava = [&](const std::string& id) { return GravaUm(registro, id); };
    TLoteGravado a = grava("ID-A");
    const fs::path indice = e.Empresa() / "ES_LOTE.CDX";
    ASSERT_TRUE(fs::exists(indice));
    if (!comIndice) {
      e.dm().FechaTabela("adst_ES_LOTE");
      fs::remove(indice);
    }
    TLoteGravado b = grava("ID-B");
    TLoteGravado c = grava("ID-C");
    TLoteGravado d = grava("ID-D");
    EXPECT_EQ(std::vector<int64_t>({a.numero, b.numero, c.numero, d.numero}),
              std::vector<int64_t>({1, 2, 3, 4}));
    registro.Aceito(b, Resposta("P-B"), 10);
    registro.Aceito(c, Resposta("P-C"), 11);
    registro.SemHistorico(d, Resposta("P-D"));
    registro.Encerra(a);
    registro.Encerra(c);

    // The first free row in record order is taken again; the numbers go on.
    TLoteGravado f = grava("ID-F");
    EXPECT_EQ(f.linhaTabela, a.linhaTabela);
    EXPECT_EQ(f.numero, 5);
    // Another program takes the next free row (C's) meanwhile: it is not taken twice.
    OutroProgramaOcupa(e.Empresa(), c.linhaTabela, 9);
    TLoteGravado g = grava("ID-G");
    EXPECT_NE(g.linhaTabela, c.linhaTabela);
    EXPECT_EQ(g.linhaTabela, 5u);
    EXPECT_EQ(g.numero, 10);

    EXPECT_TRUE(registro.HaPendentes());
    EXPECT_EQ(Numeros(registro.Pendentes()), std::vector<int64_t>({2, 4, 5, 9, 10}));
    EXPECT_EQ(Numeros(registro.Pendentes(true)), std::vector<int64_t>({4, 5, 10}));
    for (const TLoteGravado& l : registro.Pendentes()) {
      // Only a lot sent without its history comes with its events.
      EXPECT_EQ(l.eventos.empty(), !l.Enviado()) << l.numero;
    }

    auto doProtocolo = registro.DoProtocolo("P-B");
    ASSERT_TRUE(doProtocolo.has_value());
    EXPECT_EQ(doProtocolo->numero, 2);
    EXPECT_EQ(doProtocolo->LinhaDoHistorico("ID-B"), 10);
    ASSERT_EQ(doProtocolo->Documentos().size(), 1u);
    EXPECT_EQ(doProtocolo->Documentos()[0], "<eSocial>ID-B</eSocial>");
    EXPECT_FALSE(registro.DoProtocolo("P-C").has_value()) << "settled";
    EXPECT_FALSE(registro.DoProtocolo("P-X").has_value());
    ASSERT_TRUE(registro.DoProtocolo("P-OUTRO").has_value());
    EXPECT_EQ(registro.DoProtocolo(" P-OUTRO ")->numero, 9);
    // Two unsettled lots of one protocol: the oldest.
    registro.Aceito(g, Resposta("P-B"), 20);
    EXPECT_EQ(registro.DoProtocolo("P-B")->numero, 2);
    registro.Encerra(b);
    EXPECT_EQ(registro.DoProtocolo("P-B")->numero, 10);

    for (TLoteGravado& l : registro.Pendentes()) registro.Encerra(l);
    EXPECT_FALSE(registro.HaPendentes());
    EXPECT_TRUE(registro.Pendentes().empty());
    EXPECT_EQ(grava("ID-H").numero, 11);
    EXPECT_EQ(fs::exists(indice), comIndice);
  }
}

// A row the program cannot read (a state letter it never writes, wherever it
// sorts among the known ones, its events unreadable) is never taken for a lot
// it knows: the pending lots and the protocol's lot raise, naming the lot,
// with and without the index, also when another program damaged it after this
// one had read the table clean, among other lots waiting for their answers.
TEST(RegistroLote, LinhaIlegivelNomeiaOLote) {
  struct TDano {
    const char* nome;
    const char* coluna;
    const char* valor;
    bool soComHistorico;  // found only when the lots waiting for answers are read
  };
  const TDano danos[] = {
      {"letra desconhecida", "SITUACAO", "X", false},
      {"letra minúscula", "SITUACAO", "e", false},
      {"letra antes das conhecidas", "SITUACAO", "A", false},
      {"letra entre as conhecidas", "SITUACAO", "F", false},
      {"eventos ilegíveis", "DADOS", "KVLOTE1\n9:x", true},
  };
  for (const bool comIndice : {true, false}) {
    for (const TDano& d : danos) {
      SCOPED_TRACE(std::string(d.nome) + (comIndice ? ", com índice" : ", sem índice"));
      kvtest::TEmpresaTeste e("--employees 1");
      e.Abre();
      TRegistroLote registro(e.dm());
      TLoteGravado a = GravaUm(registro, "ID-A");
      TLoteGravado b = GravaUm(registro, "ID-B");
      registro.Aceito(b, Resposta("P-B"), 10);
      for (int i = 0; i < 3; ++i) {
        TLoteGravado outro = GravaUm(registro, "ID-H" + std::to_string(i));
        registro.Aceito(outro, Resposta("P-H" + std::to_string(i)), 20 + i);
      }
      if (!comIndice) {
        e.dm().FechaTabela("adst_ES_LOTE");
        fs::remove(e.Empresa() / "ES_LOTE.CDX");
      }
      ASSERT_EQ(Numeros(registro.Pendentes(true)), std::vector<int64_t>({a.numero}));
      kvtest::EmOutroProcesso([&] {
        xbase::TConnection c(e.Empresa().string());
        xbase::TTable t(c, "ES_LOTE");
        t.Open();
        if (!t.GoTo(b.linhaTabela)) return false;
        t.Edit();
        t.FieldByName(d.coluna).SetAsBytes(d.valor);
        t.Post();
        return true;
      });

      auto falha = [](const std::function<void()>& le) {
        try {
          le();
        } catch (const ETabelaDanificada& erro) {
          return std::string(erro.what());
        }
        return std::string("nenhuma");
      };
      EXPECT_TRUE(registro.HaPendentes());
      for (const std::string& erro :
           {falha([&] { registro.Pendentes(); }), falha([&] { registro.DoProtocolo("P-B"); })}) {
        EXPECT_NE(erro.find("O lote 2 do registro de lotes (ES_LOTE.DBF"), std::string::npos)
            << erro;
      }
      if (d.soComHistorico) {
        EXPECT_EQ(Numeros(registro.Pendentes(true)), std::vector<int64_t>({a.numero}));
      } else {
        EXPECT_NE(falha([&] { registro.Pendentes(true); }).find("O lote 2"), std::string::npos);
      }
    }
  }
}

// Each lot knows the environment its documents were signed for.
TEST(RegistroLote, AmbienteDosDocumentosDoLote) {
  auto evento = [](const char* documento) {
    TEventoLote e;
    e.documento = documento;
    return e;
  };
  const auto producao = evento("<eSocial><ideEvento><tpAmb>1</tpAmb></ideEvento></eSocial>");
  const auto restrita = evento("<eSocial><ideEvento><tpAmb>2</tpAmb></ideEvento></eSocial>");
  const auto semAmbiente = evento("<eSocial><ideEvento/></eSocial>");
  EXPECT_EQ(AmbienteDosEventos({producao, producao}), "1");
  EXPECT_EQ(AmbienteDosEventos({restrita, TEventoLote{}}), "2") << "a row without a document";
  EXPECT_EQ(AmbienteDosEventos({producao, restrita}), "");
  EXPECT_EQ(AmbienteDosEventos({restrita, semAmbiente}), "");
  EXPECT_EQ(AmbienteDosEventos({}), "");

  kvtest::TEmpresaTeste e("--employees 1");
  e.Abre();
  TRegistroLote registro(e.dm());
  TTabelaEnvio envio;
  registro.Grava(envio, {{"ID-1", restrita.documento, ""}}, 1);
  TLoteGravado b = registro.Grava(envio, {{"ID-2", producao.documento, ""}}, 1);
  registro.Aceito(b, Resposta("P-B"), 10);
  const std::vector<TLoteGravado> pendentes = registro.Pendentes();
  ASSERT_EQ(pendentes.size(), 2u);
  EXPECT_EQ(pendentes[0].ambiente, "2");
  EXPECT_EQ(pendentes[1].ambiente, "1") << "a lot waiting for its answers too";
  EXPECT_TRUE(pendentes[1].eventos.empty());
}

// Another copy of the program is making the table (its work folder is there)
// and moves it in, with the lot it recorded, while this one wants it: this one
// waits and records its lot beside the other's, never over it. A work folder
// left by a copy that died long ago does not block.
TEST(RegistroLote, DuasCopiasCriandoATabelaFicamComUma) {
  kvtest::TEmpresaTeste outra("--employees 1");
  outra.Abre();
  TRegistroLote registroDaOutra(outra.dm());
  GravaUm(registroDaOutra, "ID-OUTRA");
  outra.dm().FechaTabela("adst_ES_LOTE");

  kvtest::TEmpresaTeste e("--employees 1");
  e.Abre();
  const fs::path reserva = e.Empresa() / ".ES_LOTE-novo";
  fs::create_directory(reserva);
  std::thread outraCopia([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const char* ext : {".CDX", ".FPT", ".DBF"})
      fs::copy_file(outra.Empresa() / (std::string("ES_LOTE") + ext),
                    reserva / (std::string("ES_LOTE") + ext));
    for (const char* ext : {".CDX", ".FPT", ".DBF"})
      fs::rename(reserva / (std::string("ES_LOTE") + ext),
                 e.Empresa() / (std::string("ES_LOTE") + ext));
    fs::remove(reserva);
  });
  TRegistroLote registro(e.dm());
  const TLoteGravado meu = GravaUm(registro, "ID-MEU");
  outraCopia.join();
  EXPECT_EQ(meu.numero, 2);
  EXPECT_EQ(Numeros(registro.Pendentes()), std::vector<int64_t>({1, 2}));

  kvtest::TEmpresaTeste abandonada("--employees 1");
  abandonada.Abre();
  const fs::path velha = abandonada.Empresa() / ".ES_LOTE-novo";
  fs::create_directory(velha);
  fs::last_write_time(velha, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  TRegistroLote registroDaAbandonada(abandonada.dm());
  EXPECT_EQ(GravaUm(registroDaAbandonada, "ID-A").numero, 1);
  EXPECT_FALSE(fs::exists(velha));
  EXPECT_TRUE(fs::exists(abandonada.Empresa() / "ES_LOTE.CDX"));
}

}  // namespace
