<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>main</name>
    <message>
        <source>Etiquetar PDF para os alunos de uma turma.</source>
        <translation>Etiquetar PDF para os alunos de uma turma.</translation>
    </message>
    <message>
        <source>Servidor de aplicação (host:porta).</source>
        <translation>Servidor de aplicação (host:porta).</translation>
    </message>
    <message>
        <source>host:porta</source>
        <translation>host:porta</translation>
    </message>
    <message>
        <source>Conectar ao servidor com TLS.</source>
        <translation>Conectar ao servidor com TLS.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::Mensagens</name>
    <message>
        <source>&amp;Gerar assim mesmo</source>
        <translation>&amp;Gerar assim mesmo</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Voltar</translation>
    </message>
    <message>
        <source>… e mais %1</source>
        <translation>… e mais %1</translation>
    </message>
    <message>
        <source>Abrir a &amp;pasta</source>
        <translation>Abrir a &amp;pasta</translation>
    </message>
    <message>
        <source>Pasta nova</source>
        <translation>Pasta nova</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não existe. Criá-la em &quot;%2&quot;?</source>
        <translation>A pasta &quot;%1&quot; não existe. Criá-la em &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>&amp;Criar a pasta</source>
        <translation>&amp;Criar a pasta</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;. Escolha outra pasta, ou peça a quem cuida do computador acesso a esta.</source>
        <translation>Não foi possível criar a pasta &quot;%1&quot;. Escolha outra pasta, ou peça a quem cuida do computador acesso a esta.</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>não é uma pasta</source>
        <translation>não é uma pasta</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::Sessao</name>
    <message>
        <source>A sessão com o servidor terminou. Digite a senha para continuar.</source>
        <translation>A sessão com o servidor terminou. Digite a senha para continuar.</translation>
    </message>
    <message>
        <source>A conexão com o servidor foi perdida. Digite a senha para continuar.</source>
        <translation>A conexão com o servidor foi perdida. Digite a senha para continuar.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TC_ConsultaPadrao</name>
    <message>
        <source>Operação: Consultando...</source>
        <translation>Operação: Consultando...</translation>
    </message>
    <message>
        <source>Data do Servidor: </source>
        <translation>Data do Servidor: </translation>
    </message>
    <message>
        <source>&amp;Ok [Enter]</source>
        <translation>&amp;Ok [Enter]</translation>
    </message>
    <message>
        <source>&amp;Cancela [F8]</source>
        <translation>&amp;Cancela [F8]</translation>
    </message>
    <message>
        <source>Nome interno deste formulário: </source>
        <translation>Nome interno deste formulário: </translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TExecucaoEtiquetagem</name>
    <message>
        <source> %1 de %2</source>
        <translation> %1 de %2</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ConsultaDisciplinasTurmas</name>
    <message>
        <source>Disciplina</source>
        <translation>Disciplina</translation>
    </message>
    <message>
        <source>Buscar [F9]</source>
        <translation>Buscar [F9]</translation>
    </message>
    <message>
        <source>Consulta Disciplinas da Turma</source>
        <translation>Consulta Disciplinas da Turma</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ConsultaTurmas</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Curso</source>
        <translation>Curso</translation>
    </message>
    <message>
        <source>Turno</source>
        <translation>Turno</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Série</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Professor</source>
        <translation>Professor</translation>
    </message>
    <message>
        <source>Consulta Turmas</source>
        <translation>Consulta Turmas</translation>
    </message>
    <message>
        <source>Buscar [F9]</source>
        <translation>Buscar [F9]</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ListaDeAlunos</name>
    <message>
        <source>Trabalhar com uma lista de alunos</source>
        <translation>Trabalhar com uma lista de alunos</translation>
    </message>
    <message>
        <source>Sem servidor de aplicação: os alunos vêm de uma planilha salva como CSV (colunas RM, Nome e, se quiser, Linha), e a turma, a disciplina e o logotipo são os que você indicar aqui.</source>
        <translation>Sem servidor de aplicação: os alunos vêm de uma planilha salva como CSV (colunas RM, Nome e, se quiser, Linha), e a turma, a disciplina e o logotipo são os que você indicar aqui.</translation>
    </message>
    <message>
        <source>Planilhas CSV (*.csv *.txt)</source>
        <translation>Planilhas CSV (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Imagens JPEG (*.jpg *.jpeg)</source>
        <translation>Imagens JPEG (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Arquivo da lista de alunos</source>
        <translation>Arquivo da lista de alunos</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Turma</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Disciplina</translation>
    </message>
    <message>
        <source>Arquivo do logotipo</source>
        <translation>Arquivo do logotipo</translation>
    </message>
    <message>
        <source>&amp;Lista de alunos</source>
        <translation>&amp;Lista de alunos</translation>
    </message>
    <message>
        <source>&amp;Turma</source>
        <translation>&amp;Turma</translation>
    </message>
    <message>
        <source>&amp;Disciplina</source>
        <translation>&amp;Disciplina</translation>
    </message>
    <message>
        <source>L&amp;ogotipo (JPEG)</source>
        <translation>L&amp;ogotipo (JPEG)</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Escolher o arquivo</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>Escolha o arquivo da lista de alunos.</source>
        <translation>Escolha o arquivo da lista de alunos.</translation>
    </message>
    <message>
        <source>Digite a turma, como deve sair nas etiquetas.</source>
        <translation>Digite a turma, como deve sair nas etiquetas.</translation>
    </message>
    <message>
        <source>Digite a disciplina, como deve sair nas etiquetas.</source>
        <translation>Digite a disciplina, como deve sair nas etiquetas.</translation>
    </message>
    <message>
        <source>Escolha o arquivo do logotipo (uma imagem JPEG).</source>
        <translation>Escolha o arquivo do logotipo (uma imagem JPEG).</translation>
    </message>
    <message>
        <source>A lista de alunos %1 não pode ser usada: corrija-a na planilha e salve-a de novo como CSV.</source>
        <translation>A lista de alunos %1 não pode ser usada: corrija-a na planilha e salve-a de novo como CSV.</translation>
    </message>
    <message>
        <source>Não foi possível ler a lista de alunos %1.</source>
        <translation>Não foi possível ler a lista de alunos %1.</translation>
    </message>
    <message>
        <source>O logotipo %1 não pode ser usado: escolha uma imagem JPEG.</source>
        <translation>O logotipo %1 não pode ser usado: escolha uma imagem JPEG.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_Login</name>
    <message>
        <source>&amp;Entrar</source>
        <translation>&amp;Entrar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Trabalhar com uma &amp;lista de alunos (CSV)</source>
        <translation>Trabalhar com uma &amp;lista de alunos (CSV)</translation>
    </message>
    <message>
        <source>Identificação</source>
        <translation>Identificação</translation>
    </message>
    <message>
        <source>Sem servidor: os alunos, a turma, a disciplina e o logotipo vêm de arquivos</source>
        <translation>Sem servidor: os alunos, a turma, a disciplina e o logotipo vêm de arquivos</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuário</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>&amp;Usuário</source>
        <translation>&amp;Usuário</translation>
    </message>
    <message>
        <source>&amp;Senha</source>
        <translation>&amp;Senha</translation>
    </message>
    <message>
        <source>Usuário ou senha inválidos, tente novamente ou avise o QDR - Quelt</source>
        <translation>Usuário ou senha inválidos, tente novamente ou avise o QDR - Quelt</translation>
    </message>
    <message>
        <source>Usuário ou senha recusados</source>
        <translation>Usuário ou senha recusados</translation>
    </message>
    <message>
        <source>Senha incorreta, digite-a novamente ou avise o QDR - Quelt</source>
        <translation>Senha incorreta, digite-a novamente ou avise o QDR - Quelt</translation>
    </message>
    <message>
        <source>Senha recusada</source>
        <translation>Senha recusada</translation>
    </message>
    <message>
        <source>Não foi possível conectar-se</source>
        <translation>Não foi possível conectar-se</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_Rotulix</name>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; não é um valor inteiro válido</translation>
    </message>
    <message>
        <source>Clique aqui e seleciona o PDF</source>
        <translation>Clique aqui e seleciona o PDF</translation>
    </message>
    <message>
        <source>Escolher o PDF</source>
        <translation>Escolher o PDF</translation>
    </message>
    <message>
        <source>Passo 1: o PDF que será etiquetado</source>
        <translation>Passo 1: o PDF que será etiquetado</translation>
    </message>
    <message>
        <source>PDF escolhido</source>
        <translation>PDF escolhido</translation>
    </message>
    <message>
        <source>Selecionar a Turma</source>
        <translation>Selecionar a Turma</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Turma</translation>
    </message>
    <message>
        <source>Passo 2: o código da turma; F4 ou Alt+Seta para baixo abre a consulta de turmas</source>
        <translation>Passo 2: o código da turma; F4 ou Alt+Seta para baixo abre a consulta de turmas</translation>
    </message>
    <message>
        <source>Consultar turmas</source>
        <translation>Consultar turmas</translation>
    </message>
    <message>
        <source>Turma escolhida</source>
        <translation>Turma escolhida</translation>
    </message>
    <message>
        <source>Selecionar a disciplina</source>
        <translation>Selecionar a disciplina</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Disciplina</translation>
    </message>
    <message>
        <source>Passo 2: o código da disciplina; F4 ou Alt+Seta para baixo abre a consulta de disciplinas da turma</source>
        <translation>Passo 2: o código da disciplina; F4 ou Alt+Seta para baixo abre a consulta de disciplinas da turma</translation>
    </message>
    <message>
        <source>Consultar disciplinas</source>
        <translation>Consultar disciplinas</translation>
    </message>
    <message>
        <source>Disciplina escolhida</source>
        <translation>Disciplina escolhida</translation>
    </message>
    <message>
        <source>&amp;Turma</source>
        <translation>&amp;Turma</translation>
    </message>
    <message>
        <source>&amp;Disciplina</source>
        <translation>&amp;Disciplina</translation>
    </message>
    <message>
        <source>Gerar &amp;cópia do professor?</source>
        <translation>Gerar &amp;cópia do professor?</translation>
    </message>
    <message>
        <source>Saída co&amp;mpacta</source>
        <translation>Saída co&amp;mpacta</translation>
    </message>
    <message>
        <source>&amp;Frente e verso</source>
        <translation>&amp;Frente e verso</translation>
    </message>
    <message>
        <source>Cada cópia começa na frente de uma folha: uma página em branco segue as cópias de número ímpar de páginas</source>
        <translation>Cada cópia começa na frente de uma folha: uma página em branco segue as cópias de número ímpar de páginas</translation>
    </message>
    <message>
        <source>Também um &amp;arquivo por aluno</source>
        <translation>Também um &amp;arquivo por aluno</translation>
    </message>
    <message>
        <source>Além do PDF de todos, grava a cópia de cada aluno numa pasta à escolha</source>
        <translation>Além do PDF de todos, grava a cópia de cada aluno numa pasta à escolha</translation>
    </message>
    <message>
        <source>O que as cópias têm em comum (páginas da prova, fontes, imagens, logotipo) é gravado uma só vez: o arquivo fica muito menor e igual na impressão</source>
        <translation>O que as cópias têm em comum (páginas da prova, fontes, imagens, logotipo) é gravado uma só vez: o arquivo fica muito menor e igual na impressão</translation>
    </message>
    <message>
        <source>Margem de impressão: a etiqueta, a régua e o logotipo ficam a esta distância das bordas da página, onde a impressora alcança; 0 os põe no canto, como antes</source>
        <translation>Margem de impressão: a etiqueta, a régua e o logotipo ficam a esta distância das bordas da página, onde a impressora alcança; 0 os põe no canto, como antes</translation>
    </message>
    <message>
        <source>Margem de impressão em milímetros</source>
        <translation>Margem de impressão em milímetros</translation>
    </message>
    <message>
        <source>A distância da etiqueta, da régua e do logotipo às bordas da página</source>
        <translation>A distância da etiqueta, da régua e do logotipo às bordas da página</translation>
    </message>
    <message>
        <source>Ma&amp;rgem (mm)</source>
        <translation>Ma&amp;rgem (mm)</translation>
    </message>
    <message>
        <source>Alunos da Turma</source>
        <translation>Alunos da Turma</translation>
    </message>
    <message>
        <source>Alunos da turma</source>
        <translation>Alunos da turma</translation>
    </message>
    <message>
        <source>Passo 3: duplo clique ou Adicionar selecionado leva o aluno para os selecionados</source>
        <translation>Passo 3: duplo clique ou Adicionar selecionado leva o aluno para os selecionados</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>RM</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Adiciona Todos</source>
        <translation>Adiciona Todos</translation>
    </message>
    <message>
        <source>Adicionar todos</source>
        <translation>Adicionar todos</translation>
    </message>
    <message>
        <source>Adiciona um</source>
        <translation>Adiciona um</translation>
    </message>
    <message>
        <source>Adicionar selecionado</source>
        <translation>Adicionar selecionado</translation>
    </message>
    <message>
        <source>Remove um</source>
        <translation>Remove um</translation>
    </message>
    <message>
        <source>Remover selecionado</source>
        <translation>Remover selecionado</translation>
    </message>
    <message>
        <source>Remove Todos</source>
        <translation>Remove Todos</translation>
    </message>
    <message>
        <source>Remover todos</source>
        <translation>Remover todos</translation>
    </message>
    <message>
        <source>Impar</source>
        <translation>Impar</translation>
    </message>
    <message>
        <source>Adicionar todos os Impares</source>
        <translation>Adicionar todos os Impares</translation>
    </message>
    <message>
        <source>Adicionar os das linhas ímpares</source>
        <translation>Adicionar os das linhas ímpares</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Adicionar todos os Pares</source>
        <translation>Adicionar todos os Pares</translation>
    </message>
    <message>
        <source>Adicionar os das linhas pares</source>
        <translation>Adicionar os das linhas pares</translation>
    </message>
    <message>
        <source>Adicionar apenas os selecionados com a tecla Ctrl</source>
        <translation>Adicionar apenas os selecionados com a tecla Ctrl</translation>
    </message>
    <message>
        <source>Adicionar os marcados</source>
        <translation>Adicionar os marcados</translation>
    </message>
    <message>
        <source>Alunos Selecionados</source>
        <translation>Alunos Selecionados</translation>
    </message>
    <message>
        <source>Alunos selecionados</source>
        <translation>Alunos selecionados</translation>
    </message>
    <message>
        <source>Uma cópia etiquetada para cada aluno desta lista, em ordem de nome</source>
        <translation>Uma cópia etiquetada para cada aluno desta lista, em ordem de nome</translation>
    </message>
    <message>
        <source>&amp;Gerar PDF Etiquetado</source>
        <translation>&amp;Gerar PDF Etiquetado</translation>
    </message>
    <message>
        <source>Gerar PDF Etiquetado</source>
        <translation>Gerar PDF Etiquetado</translation>
    </message>
    <message>
        <source>Passo 4: gera o PDF com uma cópia etiquetada por aluno</source>
        <translation>Passo 4: gera o PDF com uma cópia etiquetada por aluno</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Parar a geração; nada do que ela começou fica no disco</source>
        <translation>Parar a geração; nada do que ela começou fica no disco</translation>
    </message>
    <message>
        <source>Cancelar a geração</source>
        <translation>Cancelar a geração</translation>
    </message>
    <message>
        <source>Progresso da geração</source>
        <translation>Progresso da geração</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Versão: </source>
        <translation>Versão: </translation>
    </message>
    <message>
        <source>Professor: </source>
        <translation>Professor: </translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Arquivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>O PDF %1 estava danificado e foi reparado; confira as cópias.</source>
        <translation>O PDF %1 estava danificado e foi reparado; confira as cópias.</translation>
    </message>
    <message>
        <source>O PDF %1 é protegido por senha. Digite a senha para abri-lo:</source>
        <translation>O PDF %1 é protegido por senha. Digite a senha para abri-lo:</translation>
    </message>
    <message>
        <source>A senha não abre o PDF %1. Digite a senha de novo:</source>
        <translation>A senha não abre o PDF %1. Digite a senha de novo:</translation>
    </message>
    <message>
        <source>PDF protegido</source>
        <translation>PDF protegido</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Turma %1 não encontrada</source>
        <translation>Turma %1 não encontrada</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Digite o código de uma das suas turmas, ou procure-a na consulta (o botão &quot;…&quot; ou F4).</source>
        <translation><byte value="xd"/><byte value="xd"/>Digite o código de uma das suas turmas, ou procure-a na consulta (o botão &quot;…&quot; ou F4).</translation>
    </message>
    <message>
        <source>A turma %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Turma de novo (Tab).</source>
        <translation>A turma %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Turma de novo (Tab).</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atenção</translation>
    </message>
    <message>
        <source>Disciplina %1 não encontrada na turma %2</source>
        <translation>Disciplina %1 não encontrada na turma %2</translation>
    </message>
    <message>
        <source>A disciplina %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Disciplina de novo (Tab).</source>
        <translation>A disciplina %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Disciplina de novo (Tab).</translation>
    </message>
    <message>
        <source>Salvar PDF etiquetado</source>
        <translation>Salvar PDF etiquetado</translation>
    </message>
    <message>
        <source>O PDF de saída não pode ser o próprio PDF da prova. Escolha outro nome para o PDF etiquetado: %1 é a prova do passo 1.</source>
        <translation>O PDF de saída não pode ser o próprio PDF da prova. Escolha outro nome para o PDF etiquetado: %1 é a prova do passo 1.</translation>
    </message>
    <message>
        <source>PDF da prova: %1
PDF de saída: %2</source>
        <translation>PDF da prova: %1
PDF de saída: %2</translation>
    </message>
    <message>
        <source>Turma trocada</source>
        <translation>Turma trocada</translation>
    </message>
    <message>
        <source>Turmas diferentes</source>
        <translation>Turmas diferentes</translation>
    </message>
    <message>
        <source>Conteúdo sob a etiqueta</source>
        <translation>Conteúdo sob a etiqueta</translation>
    </message>
    <message>
        <source>Pasta dos arquivos por aluno</source>
        <translation>Pasta dos arquivos por aluno</translation>
    </message>
    <message>
        <source>O PDF etiquetado %1 foi gravado, mas nenhum programa o abriu. Ele está na pasta<byte value="xd"/>%2</source>
        <translation>O PDF etiquetado %1 foi gravado, mas nenhum programa o abriu. Ele está na pasta<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Nenhum programa abriu a pasta<byte value="xd"/>%1</source>
        <translation>Nenhum programa abriu a pasta<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Trocar a lista de alunos, a turma ou a disciplina</source>
        <translation>Trocar a lista de alunos, a turma ou a disciplina</translation>
    </message>
    <message>
        <source> - Lista de alunos: </source>
        <translation> - Lista de alunos: </translation>
    </message>
    <message>
        <source> - sem servidor</source>
        <translation> - sem servidor</translation>
    </message>
    <message>
        <source>O PDF etiquetado ainda está sendo gerado. Aguarde o fim ou clique em &quot;Cancelar&quot;.</source>
        <translation>O PDF etiquetado ainda está sendo gerado. Aguarde o fim ou clique em &quot;Cancelar&quot;.</translation>
    </message>
    <message>
        <source>Etiquetar PDF para uso da Quelt</source>
        <translation>Etiquetar PDF para uso da Quelt</translation>
    </message>
    <message>
        <source>É necessário selecionar a turma primeiro!</source>
        <translation>É necessário selecionar a turma primeiro!</translation>
    </message>
    <message>
        <source>Desenvolvido por Talmiro - QDR Quelt</source>
        <translation>Desenvolvido por Talmiro - QDR Quelt</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TGrade</name>
    <message>
        <source>&lt;Nenhuma informação encontrada&gt;</source>
        <translation>&lt;Nenhuma informação encontrada&gt;</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TModeloSelecionados</name>
    <message>
        <source>Linha</source>
        <translation>Linha</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>RM</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Turma</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Disciplina</translation>
    </message>
</context>
</TS>
