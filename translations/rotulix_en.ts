<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>main</name>
    <message>
        <source>Etiquetar PDF para os alunos de uma turma.</source>
        <translation>Label a PDF for the students of a class.</translation>
    </message>
    <message>
        <source>Servidor de aplicação (host:porta).</source>
        <translation>Application server (host:port).</translation>
    </message>
    <message>
        <source>host:porta</source>
        <translation>host:port</translation>
    </message>
    <message>
        <source>Conectar ao servidor com TLS.</source>
        <translation>Connect to the server with TLS.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::Mensagens</name>
    <message>
        <source>&amp;Gerar assim mesmo</source>
        <translation>&amp;Generate anyway</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>… e mais %1</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>Abrir a &amp;pasta</source>
        <translation>Open the &amp;folder</translation>
    </message>
    <message>
        <source>Pasta nova</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>A pasta &quot;%1&quot; não existe. Criá-la em &quot;%2&quot;?</source>
        <translation>The folder &quot;%1&quot; does not exist. Create it in &quot;%2&quot;?</translation>
    </message>
    <message>
        <source>&amp;Criar a pasta</source>
        <translation>&amp;Create the folder</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;. Escolha outra pasta, ou peça a quem cuida do computador acesso a esta.</source>
        <translation>The folder &quot;%1&quot; could not be created. Choose another folder, or ask whoever looks after the computer for access to this one.</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>não é uma pasta</source>
        <translation>not a folder</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::Sessao</name>
    <message>
        <source>A sessão com o servidor terminou. Digite a senha para continuar.</source>
        <translation>The session with the server has ended. Type your password to go on.</translation>
    </message>
    <message>
        <source>A conexão com o servidor foi perdida. Digite a senha para continuar.</source>
        <translation>The connection to the server was lost. Type your password to go on.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TC_ConsultaPadrao</name>
    <message>
        <source>Operação: Consultando...</source>
        <translation>Operation: Searching...</translation>
    </message>
    <message>
        <source>Data do Servidor: </source>
        <translation>Server date: </translation>
    </message>
    <message>
        <source>&amp;Ok [Enter]</source>
        <translation>&amp;OK [Enter]</translation>
    </message>
    <message>
        <source>&amp;Cancela [F8]</source>
        <translation>&amp;Cancel [F8]</translation>
    </message>
    <message>
        <source>Nome interno deste formulário: </source>
        <translation>Internal name of this form: </translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TExecucaoEtiquetagem</name>
    <message>
        <source> %1 de %2</source>
        <translation> %1 of %2</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ConsultaDisciplinasTurmas</name>
    <message>
        <source>Disciplina</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Buscar [F9]</source>
        <translation>Search [F9]</translation>
    </message>
    <message>
        <source>Consulta Disciplinas da Turma</source>
        <translation>Find a Subject of the Class</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ConsultaTurmas</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Term</translation>
    </message>
    <message>
        <source>Curso</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Turno</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>Grupo</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Professor</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>Consulta Turmas</source>
        <translation>Find a Class</translation>
    </message>
    <message>
        <source>Buscar [F9]</source>
        <translation>Search [F9]</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_ListaDeAlunos</name>
    <message>
        <source>Trabalhar com uma lista de alunos</source>
        <translation>Work from a student list</translation>
    </message>
    <message>
        <source>Sem servidor de aplicação: os alunos vêm de uma planilha salva como CSV (colunas RM, Nome e, se quiser, Linha), e a turma, a disciplina e o logotipo são os que você indicar aqui.</source>
        <translation>No application server: the students come from a spreadsheet saved as CSV (columns RM, Nome and, if you like, Linha), and the class, the subject and the logo are the ones you give here.</translation>
    </message>
    <message>
        <source>Planilhas CSV (*.csv *.txt)</source>
        <translation>CSV spreadsheets (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Imagens JPEG (*.jpg *.jpeg)</source>
        <translation>JPEG images (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Arquivo da lista de alunos</source>
        <translation>Student list file</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Arquivo do logotipo</source>
        <translation>Logo file</translation>
    </message>
    <message>
        <source>&amp;Lista de alunos</source>
        <translation>Student &amp;list</translation>
    </message>
    <message>
        <source>&amp;Turma</source>
        <translation>&amp;Class</translation>
    </message>
    <message>
        <source>&amp;Disciplina</source>
        <translation>&amp;Subject</translation>
    </message>
    <message>
        <source>L&amp;ogotipo (JPEG)</source>
        <translation>L&amp;ogo (JPEG)</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>Co&amp;ntinue</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Escolher o arquivo</source>
        <translation>Choose the file</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Escolha o arquivo da lista de alunos.</source>
        <translation>Choose the student list file.</translation>
    </message>
    <message>
        <source>Digite a turma, como deve sair nas etiquetas.</source>
        <translation>Type the class as it should appear on the labels.</translation>
    </message>
    <message>
        <source>Digite a disciplina, como deve sair nas etiquetas.</source>
        <translation>Type the subject as it should appear on the labels.</translation>
    </message>
    <message>
        <source>Escolha o arquivo do logotipo (uma imagem JPEG).</source>
        <translation>Choose the logo file (a JPEG image).</translation>
    </message>
    <message>
        <source>A lista de alunos %1 não pode ser usada: corrija-a na planilha e salve-a de novo como CSV.</source>
        <translation>The student list %1 cannot be used: correct it in the spreadsheet and save it again as CSV.</translation>
    </message>
    <message>
        <source>Não foi possível ler a lista de alunos %1.</source>
        <translation>The student list %1 could not be read.</translation>
    </message>
    <message>
        <source>O logotipo %1 não pode ser usado: escolha uma imagem JPEG.</source>
        <translation>The logo %1 cannot be used: choose a JPEG image.</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_Login</name>
    <message>
        <source>&amp;Entrar</source>
        <translation>&amp;Sign in</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Trabalhar com uma &amp;lista de alunos (CSV)</source>
        <translation>Work from a student &amp;list (CSV)</translation>
    </message>
    <message>
        <source>Identificação</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Sem servidor: os alunos, a turma, a disciplina e o logotipo vêm de arquivos</source>
        <translation>Without a server: the students, the class, the subject and the logo come from files</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;Usuário</source>
        <translation>&amp;User name</translation>
    </message>
    <message>
        <source>&amp;Senha</source>
        <translation>&amp;Password</translation>
    </message>
    <message>
        <source>Usuário ou senha inválidos, tente novamente ou avise o QDR - Quelt</source>
        <translation>Invalid user name or password; try again or tell QDR - Quelt</translation>
    </message>
    <message>
        <source>Usuário ou senha recusados</source>
        <translation>User name or password refused</translation>
    </message>
    <message>
        <source>Senha incorreta, digite-a novamente ou avise o QDR - Quelt</source>
        <translation>Wrong password; type it again or tell QDR - Quelt</translation>
    </message>
    <message>
        <source>Senha recusada</source>
        <translation>Password refused</translation>
    </message>
    <message>
        <source>Não foi possível conectar-se</source>
        <translation>Could not connect</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TF_Rotulix</name>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido</source>
        <translation>&apos;%1&apos; is not a valid whole number</translation>
    </message>
    <message>
        <source>Clique aqui e seleciona o PDF</source>
        <translation>Click here to choose the PDF</translation>
    </message>
    <message>
        <source>Escolher o PDF</source>
        <translation>Choose the PDF</translation>
    </message>
    <message>
        <source>Passo 1: o PDF que será etiquetado</source>
        <translation>Step 1: the PDF to be labeled</translation>
    </message>
    <message>
        <source>PDF escolhido</source>
        <translation>Chosen PDF</translation>
    </message>
    <message>
        <source>Selecionar a Turma</source>
        <translation>Choose the class</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Passo 2: o código da turma; F4 ou Alt+Seta para baixo abre a consulta de turmas</source>
        <translation>Step 2: the class code; F4 or Alt+Down Arrow opens the class search</translation>
    </message>
    <message>
        <source>Consultar turmas</source>
        <translation>Search classes</translation>
    </message>
    <message>
        <source>Turma escolhida</source>
        <translation>Chosen class</translation>
    </message>
    <message>
        <source>Selecionar a disciplina</source>
        <translation>Choose the subject</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Passo 2: o código da disciplina; F4 ou Alt+Seta para baixo abre a consulta de disciplinas da turma</source>
        <translation>Step 2: the subject code; F4 or Alt+Down Arrow opens the search of the class&apos;s subjects</translation>
    </message>
    <message>
        <source>Consultar disciplinas</source>
        <translation>Search subjects</translation>
    </message>
    <message>
        <source>Disciplina escolhida</source>
        <translation>Chosen subject</translation>
    </message>
    <message>
        <source>&amp;Turma</source>
        <translation>&amp;Class</translation>
    </message>
    <message>
        <source>&amp;Disciplina</source>
        <translation>&amp;Subject</translation>
    </message>
    <message>
        <source>Gerar &amp;cópia do professor?</source>
        <translation>Make a &amp;teacher&apos;s copy?</translation>
    </message>
    <message>
        <source>Saída co&amp;mpacta</source>
        <translation>Co&amp;mpact output</translation>
    </message>
    <message>
        <source>&amp;Frente e verso</source>
        <translation>&amp;Double-sided</translation>
    </message>
    <message>
        <source>Cada cópia começa na frente de uma folha: uma página em branco segue as cópias de número ímpar de páginas</source>
        <translation>Each copy starts on the front of a sheet: a blank page follows the copies with an odd number of pages</translation>
    </message>
    <message>
        <source>Também um &amp;arquivo por aluno</source>
        <translation>Also one &amp;file per student</translation>
    </message>
    <message>
        <source>Além do PDF de todos, grava a cópia de cada aluno numa pasta à escolha</source>
        <translation>Besides the PDF with everyone, saves each student&apos;s copy in a folder of your choice</translation>
    </message>
    <message>
        <source>O que as cópias têm em comum (páginas da prova, fontes, imagens, logotipo) é gravado uma só vez: o arquivo fica muito menor e igual na impressão</source>
        <translation>What the copies share (the exam&apos;s pages, fonts, images, logo) is saved only once: the file is much smaller and prints the same</translation>
    </message>
    <message>
        <source>Margem de impressão: a etiqueta, a régua e o logotipo ficam a esta distância das bordas da página, onde a impressora alcança; 0 os põe no canto, como antes</source>
        <translation>Print margin: the label, the rule and the logo stay this far from the edges of the page, where the printer can reach; 0 puts them in the corner, as before</translation>
    </message>
    <message>
        <source>Margem de impressão em milímetros</source>
        <translation>Print margin in millimeters</translation>
    </message>
    <message>
        <source>A distância da etiqueta, da régua e do logotipo às bordas da página</source>
        <translation>The distance of the label, the rule and the logo from the edges of the page</translation>
    </message>
    <message>
        <source>Ma&amp;rgem (mm)</source>
        <translation>Ma&amp;rgin (mm)</translation>
    </message>
    <message>
        <source>Alunos da Turma</source>
        <translation>Students in the Class</translation>
    </message>
    <message>
        <source>Alunos da turma</source>
        <translation>Students in the class</translation>
    </message>
    <message>
        <source>Passo 3: duplo clique ou Adicionar selecionado leva o aluno para os selecionados</source>
        <translation>Step 3: a double-click or Add selected moves the student to the selected students</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Adiciona Todos</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>Adicionar todos</source>
        <translation>Add all</translation>
    </message>
    <message>
        <source>Adiciona um</source>
        <translation>Add one</translation>
    </message>
    <message>
        <source>Adicionar selecionado</source>
        <translation>Add selected</translation>
    </message>
    <message>
        <source>Remove um</source>
        <translation>Remove one</translation>
    </message>
    <message>
        <source>Remover selecionado</source>
        <translation>Remove selected</translation>
    </message>
    <message>
        <source>Remove Todos</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>Remover todos</source>
        <translation>Remove all</translation>
    </message>
    <message>
        <source>Impar</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Adicionar todos os Impares</source>
        <translation>Add all on Odd rows</translation>
    </message>
    <message>
        <source>Adicionar os das linhas ímpares</source>
        <translation>Add the students on odd rows</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Adicionar todos os Pares</source>
        <translation>Add all on Even rows</translation>
    </message>
    <message>
        <source>Adicionar os das linhas pares</source>
        <translation>Add the students on even rows</translation>
    </message>
    <message>
        <source>Adicionar apenas os selecionados com a tecla Ctrl</source>
        <translation>Add only the students picked with the Ctrl key</translation>
    </message>
    <message>
        <source>Adicionar os marcados</source>
        <translation>Add the picked students</translation>
    </message>
    <message>
        <source>Alunos Selecionados</source>
        <translation>Selected Students</translation>
    </message>
    <message>
        <source>Alunos selecionados</source>
        <translation>Selected students</translation>
    </message>
    <message>
        <source>Uma cópia etiquetada para cada aluno desta lista, em ordem de nome</source>
        <translation>One labeled copy for each student on this list, in order of name</translation>
    </message>
    <message>
        <source>&amp;Gerar PDF Etiquetado</source>
        <translation>&amp;Generate Labeled PDF</translation>
    </message>
    <message>
        <source>Gerar PDF Etiquetado</source>
        <translation>Generate Labeled PDF</translation>
    </message>
    <message>
        <source>Passo 4: gera o PDF com uma cópia etiquetada por aluno</source>
        <translation>Step 4: generates the PDF with one labeled copy per student</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Parar a geração; nada do que ela começou fica no disco</source>
        <translation>Stop generating; nothing it started is left on disk</translation>
    </message>
    <message>
        <source>Cancelar a geração</source>
        <translation>Cancel generating</translation>
    </message>
    <message>
        <source>Progresso da geração</source>
        <translation>Generation progress</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Versão: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Professor: </source>
        <translation>Teacher: </translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>O PDF %1 estava danificado e foi reparado; confira as cópias.</source>
        <translation>The PDF %1 was damaged and has been repaired; check the copies.</translation>
    </message>
    <message>
        <source>O PDF %1 é protegido por senha. Digite a senha para abri-lo:</source>
        <translation>The PDF %1 is password-protected. Type the password to open it:</translation>
    </message>
    <message>
        <source>A senha não abre o PDF %1. Digite a senha de novo:</source>
        <translation>The password does not open the PDF %1. Type the password again:</translation>
    </message>
    <message>
        <source>PDF protegido</source>
        <translation>Protected PDF</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Turma %1 não encontrada</source>
        <translation>Class %1 not found</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Digite o código de uma das suas turmas, ou procure-a na consulta (o botão &quot;…&quot; ou F4).</source>
        <translation><byte value="xd"/><byte value="xd"/>Type the code of one of your classes, or look it up in the search (the &quot;…&quot; button or F4).</translation>
    </message>
    <message>
        <source>A turma %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Turma de novo (Tab).</source>
        <translation>Class %1 was not loaded: the server did not answer. The list of students in the class is empty.<byte value="xd"/><byte value="xd"/>To load it, leave the Class field again (Tab).</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Disciplina %1 não encontrada na turma %2</source>
        <translation>Subject %1 not found in class %2</translation>
    </message>
    <message>
        <source>A disciplina %1 não foi carregada: o servidor não respondeu. A lista de alunos da turma ficou vazia.<byte value="xd"/><byte value="xd"/>Para carregá-la, saia do campo Disciplina de novo (Tab).</source>
        <translation>Subject %1 was not loaded: the server did not answer. The list of students in the class is empty.<byte value="xd"/><byte value="xd"/>To load it, leave the Subject field again (Tab).</translation>
    </message>
    <message>
        <source>Salvar PDF etiquetado</source>
        <translation>Save labeled PDF</translation>
    </message>
    <message>
        <source>O PDF de saída não pode ser o próprio PDF da prova. Escolha outro nome para o PDF etiquetado: %1 é a prova do passo 1.</source>
        <translation>The output PDF cannot be the exam&apos;s PDF itself. Choose another name for the labeled PDF: %1 is the exam from step 1.</translation>
    </message>
    <message>
        <source>PDF da prova: %1
PDF de saída: %2</source>
        <translation>Exam PDF: %1
Output PDF: %2</translation>
    </message>
    <message>
        <source>Turma trocada</source>
        <translation>Class changed</translation>
    </message>
    <message>
        <source>Turmas diferentes</source>
        <translation>Different classes</translation>
    </message>
    <message>
        <source>Conteúdo sob a etiqueta</source>
        <translation>Content under the label</translation>
    </message>
    <message>
        <source>Pasta dos arquivos por aluno</source>
        <translation>Folder for each student&apos;s file</translation>
    </message>
    <message>
        <source>O PDF etiquetado %1 foi gravado, mas nenhum programa o abriu. Ele está na pasta<byte value="xd"/>%2</source>
        <translation>The labeled PDF %1 has been saved, but no program opened it. It is in the folder<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Nenhum programa abriu a pasta<byte value="xd"/>%1</source>
        <translation>No program opened the folder<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Trocar a lista de alunos, a turma ou a disciplina</source>
        <translation>Change the student list, the class or the subject</translation>
    </message>
    <message>
        <source> - Lista de alunos: </source>
        <translation> - Student list: </translation>
    </message>
    <message>
        <source> - sem servidor</source>
        <translation> - no server</translation>
    </message>
    <message>
        <source>O PDF etiquetado ainda está sendo gerado. Aguarde o fim ou clique em &quot;Cancelar&quot;.</source>
        <translation>The labeled PDF is still being generated. Wait for it to finish or click &quot;Cancel&quot;.</translation>
    </message>
    <message>
        <source>Etiquetar PDF para uso da Quelt</source>
        <translation>Label PDF for Quelt</translation>
    </message>
    <message>
        <source>É necessário selecionar a turma primeiro!</source>
        <translation>Choose the class first!</translation>
    </message>
    <message>
        <source>Desenvolvido por Talmiro - QDR Quelt</source>
        <translation>Developed by Talmiro - QDR Quelt</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TGrade</name>
    <message>
        <source>&lt;Nenhuma informação encontrada&gt;</source>
        <translation>&lt;No information found&gt;</translation>
    </message>
</context>
<context>
    <name>rotulix::ui::TModeloSelecionados</name>
    <message>
        <source>Linha</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Turma</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Disciplina</source>
        <translation>Subject</translation>
    </message>
</context>
</TS>
