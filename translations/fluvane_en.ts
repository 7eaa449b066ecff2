<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Form1</name>
    <message>
        <source>組織</source>
        <translation>Tissues</translation>
    </message>
    <message>
        <source>組織のデータファイル。選ぶとタイトルと密度を表示します</source>
        <translation>Data files of tissues; selecting one shows its title and density</translation>
    </message>
    <message>
        <source>組織等価材</source>
        <translation>Substitutes</translation>
    </message>
    <message>
        <source>組織等価材のデータファイル。選ぶとタイトルと密度を表示します</source>
        <translation>Data files of tissue substitutes; selecting one shows its title and density</translation>
    </message>
    <message>
        <source>データ: エネルギーとカーマファクター</source>
        <translation>Data: energy and kerma factor</translation>
    </message>
    <message>
        <source>最後に描画した表。1 点 1 行: エネルギー (MeV)、カーマファクター (Gy m²)</source>
        <translation>The table plotted last, one row per point: energy in MeV, kerma factor in Gy m²</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Fluvane のバッジ</source>
        <translation>Fluvane badge</translation>
    </message>
    <message>
        <source>選択したファイルのタイトル</source>
        <translation>Title of the selected file</translation>
    </message>
    <message>
        <source>選択したファイルの密度 (g/cm³)</source>
        <translation>Density of the selected file in g/cm³</translation>
    </message>
    <message>
        <source>最後に描画した表のタイトル</source>
        <translation>Title of the table plotted last</translation>
    </message>
    <message>
        <source>凡例、空</source>
        <translation>Legend entry, empty</translation>
    </message>
    <message>
        <source>凡例、%1の曲線</source>
        <translation>Legend entry, curve in %1</translation>
    </message>
    <message>
        <source>表を開く</source>
        <translation>Open table</translation>
    </message>
    <message>
        <source>表 (*.csv);;すべてのファイル (*)</source>
        <translation>Tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>データファイルを選択して下さい</source>
        <translation>Select a data file</translation>
    </message>
    <message>
        <source>このデータ</source>
        <translation>This file</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Fluvane とは</source>
        <translation>About Fluvane</translation>
    </message>
    <message>
        <source>再描画</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>中性子のエネルギー分類</source>
        <translation>Neutron energy classes</translation>
    </message>
    <message>
        <source>描 画 色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>濃緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>     ファイルを選択して下さい ！    </source>
        <translation>     Select a file!    </translation>
    </message>
    <message>
        <source>このファイルは描画できません。
</source>
        <translation>This file cannot be plotted.
</translation>
    </message>
    <message>
        <source>描画色</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>中性子カーマファクター</source>
        <translation>Neutron kerma factor</translation>
    </message>
    <message>
        <source>データ出典</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>Fluvane とは</source>
        <translation>About Fluvane</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>中性子カーマファクター　　　　　　　　　　　とは</source>
        <translation>Kerma factors in</translation>
    </message>
    <message>
        <source>カーマファクターとは、物質に中性子や光子を照射したとき、核反応で生じた二次荷電粒子が単位フルエンスあたりに物質へ与えるエネルギーの量を表す係数です。</source>
        <translation>The kerma factor is the energy per unit fluence that the secondary charged particles from nuclear reactions give to matter irradiated with neutrons or photons.</translation>
    </message>
    <message>
        <source>物質に入射した中性子や光子は、物質を構成する原子核と反応して荷電粒子を生じ、その運動エネルギーは最終的に物質に与えられます。カーマファクターは単位フルエンスあたりのカーマで、これに粒子フルエンスを掛けるとカーマになります。カーマファクターが分かれば、その場所のフルエンスを掛けることで、物質1 kgあたりに吸収されるエネルギー（J）、すなわち吸収線量（Gy）が求められます。放射線治療のように人体の一部に中性子を照射する場合、組織が吸収するエネルギーを知るうえで重要な値です。</source>
        <translation>Neutrons and photons entering matter react with its nuclei and produce charged particles, whose kinetic energy is finally given to the matter. The kerma factor is the kerma per unit fluence: multiplied by the particle fluence, it gives the kerma. So the kerma factor times the local fluence gives the energy in J absorbed per kilogram of matter, the absorbed dose in Gy. It is an important value for knowing the energy that tissue absorbs when part of the body is irradiated with neutrons, as in radiation therapy.</translation>
    </message>
    <message>
        <source>「放射線利用技術データベース」より引用</source>
        <translation>From the Radiation Technology Database</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>中性子カーマファクター Fluvane とは</source>
        <translation>Kerma factors in Fluvane</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>中性子のエネルギーによる分類</source>
        <translation>Neutrons classified by energy</translation>
    </message>
    <message>
        <source>熱中性子：約 0.004 ～ 0.1 eV（平均 約 0.025 eV）</source>
        <translation>Thermal: about 0.004 – 0.1 eV (mean about 0.025 eV)</translation>
    </message>
    <message>
        <source>熱外中性子：約 0.5 ～100 eV</source>
        <translation>Epithermal: about 0.5 – 100 eV</translation>
    </message>
    <message>
        <source>低速中性子：003 ～100 eV</source>
        <translation>Slow: 003 – 100 eV</translation>
    </message>
    <message>
        <source>中速中性子：0.1 ～500 keV</source>
        <translation>Intermediate: 0.1 – 500 keV</translation>
    </message>
    <message>
        <source>高速中性子：500 keV 以上</source>
        <translation>Fast: 500 keV and above</translation>
    </message>
    <message>
        <source>「原子力百科事典 ATOMICA」より</source>
        <translation>From the ATOMICA encyclopedia</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>フォルダが見つかりません:
</source>
        <translation>Folder not found:
</translation>
    </message>
    <message>
        <source>探した場所:</source>
        <translation>Searched:</translation>
    </message>
    <message>
        <source>フォルダではありません:
</source>
        <translation>Not a folder:
</translation>
    </message>
    <message>
        <source>フォルダを読めません:
%1
(%2)</source>
        <translation>Cannot read the folder:
%1
(%2)</translation>
    </message>
</context>
<context>
    <name>ResultActions</name>
    <message>
        <source>グラフを保存…</source>
        <translation>Save chart…</translation>
    </message>
    <message>
        <source>PNG 画像…</source>
        <translation>PNG image…</translation>
    </message>
    <message>
        <source>PNG 画像（2 倍）…</source>
        <translation>PNG image (2×)…</translation>
    </message>
    <message>
        <source>SVG 画像…</source>
        <translation>SVG image…</translation>
    </message>
    <message>
        <source>PDF 文書…</source>
        <translation>PDF document…</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>行をコピー</source>
        <translation>Copy row</translation>
    </message>
    <message>
        <source>グラフを保存</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>SVG 画像 (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>PDF 文書 (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>%1 は既にあります。
置き換えますか?</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>グラフを %1 に保存できません。
%2</source>
        <translation>Cannot save the chart to %1.
%2</translation>
    </message>
    <message>
        <source>グラフを保存できません: ファイル名がありません。</source>
        <translation>Cannot save the chart: there is no file name.</translation>
    </message>
    <message>
        <source>フォルダ %1 がありません。</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 はフォルダではありません。</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>同じ名前のフォルダがあります。</source>
        <translation>A folder of the same name exists.</translation>
    </message>
    <message>
        <source>このファイルは書き込みが禁止されています。</source>
        <translation>This file is write-protected.</translation>
    </message>
    <message>
        <source>書き込めません: </source>
        <translation>Cannot write: </translation>
    </message>
    <message>
        <source>倍率 %1 の画像は作れません (一辺 %2 ピクセルまで)。</source>
        <translation>Cannot make an image at scale %1 (at most %2 pixels a side).</translation>
    </message>
    <message>
        <source>PNG 画像を書き込めません: </source>
        <translation>Cannot write the PNG image: </translation>
    </message>
    <message>
        <source>SVG を作成できません。</source>
        <translation>Cannot create the SVG file.</translation>
    </message>
    <message>
        <source>SVG を書き込めません: </source>
        <translation>Cannot write the SVG file: </translation>
    </message>
    <message>
        <source>PDF のページを設定できません。</source>
        <translation>Cannot set up the PDF page.</translation>
    </message>
    <message>
        <source>PDF を作成できません。</source>
        <translation>Cannot create the PDF file.</translation>
    </message>
    <message>
        <source>PDF を書き込めません。</source>
        <translation>Cannot write the PDF file.</translation>
    </message>
    <message>
        <source>書き込みを終えられません: </source>
        <translation>Cannot finish writing: </translation>
    </message>
    <message>
        <source>線種で区別</source>
        <translation>Distinguish by line style</translation>
    </message>
    <message>
        <source>照準線を含める</source>
        <translation>Include the crosshair</translation>
    </message>
</context>
<context>
    <name>ChartSaveDialog</name>
    <message>
        <source>%1
このファイル名は %2 バイトあります。ファイル名は %3 バイトまでです (日本語は 1 文字 3 バイト)。</source>
        <translation>%1
This file name is %2 bytes long; a file name may have at most %3 bytes (a Japanese character takes 3).</translation>
    </message>
    <message>
        <source>%1 は既にあります (%2 へのリンク)。
置き換えますか?</source>
        <translation>%1 already exists (a link to %2).
Replace it?</translation>
    </message>
    <message>
        <source>%1 は既にあります。
置き換えますか?</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
</context>
<context>
    <name>CompositionActions</name>
    <message>
        <source>組成から表を作成…</source>
        <translation>Table from a composition…</translation>
    </message>
    <message>
        <source>表を開く…</source>
        <translation>Open table…</translation>
    </message>
</context>
<context>
    <name>CompositionDialog</name>
    <message>
        <source>別の場所に保存…</source>
        <translation>Save elsewhere…</translation>
    </message>
    <message>
        <source>別の場所に保存</source>
        <translation>Save elsewhere</translation>
    </message>
    <message>
        <source>表 (*.csv);;すべてのファイル (*)</source>
        <translation>Tables (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>フォルダ %1 を作れません。</source>
        <translation>The folder %1 cannot be made.</translation>
    </message>
    <message>
        <source>組成から表を作成</source>
        <translation>Table from a composition</translation>
    </message>
    <message>
        <source>例: Polycarbonate</source>
        <translation>e.g. Polycarbonate</translation>
    </message>
    <message>
        <source>例: 1.20</source>
        <translation>e.g. 1.20</translation>
    </message>
    <message>
        <source>化学式: H2O, C16H14O3, Ca10(PO4)6(OH)2
質量分率: H 0.101, C 0.776, N 0.035, O 0.052, F 0.017, Ca 0.018</source>
        <translation>Formula: H2O, C16H14O3, Ca10(PO4)6(OH)2
Mass fractions: H 0.101, C 0.776, N 0.035, O 0.052, F 0.017, Ca 0.018</translation>
    </message>
    <message>
        <source>元素</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>質量分率 (正規化後)</source>
        <translation>Mass fraction (normalised)</translation>
    </message>
    <message>
        <source>エネルギー帯</source>
        <translation>Energy band</translation>
    </message>
    <message>
        <source>精度 (1 σ)</source>
        <translation>Accuracy (1 sd)</translation>
    </message>
    <message>
        <source>最大の点</source>
        <translation>Worst point</translation>
    </message>
    <message>
        <source>未確定元素の割合</source>
        <translation>Share of undetermined elements</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>密度 (g/cm³)</source>
        <translation>Density (g/cm³)</translation>
    </message>
    <message>
        <source>組成</source>
        <translation>Composition</translation>
    </message>
    <message>
        <source>質量分率</source>
        <translation>Mass fractions</translation>
    </message>
    <message>
        <source>推定精度 (各エネルギー帯で最も大きい値)</source>
        <translation>Stated accuracy (worst point of each energy band)</translation>
    </message>
    <message>
        <source>保存先: %1</source>
        <translation>Saved to: %1</translation>
    </message>
    <message>
        <source>化学式として読みます</source>
        <translation>Read as a chemical formula</translation>
    </message>
    <message>
        <source>質量分率として読みます</source>
        <translation>Read as mass fractions</translation>
    </message>
    <message>
        <source>タイトルを入力して下さい。</source>
        <translation>Enter a title.</translation>
    </message>
    <message>
        <source>タイトル: %1</source>
        <translation>Title: %1</translation>
    </message>
    <message>
        <source>密度を入力して下さい。</source>
        <translation>Enter a density.</translation>
    </message>
    <message>
        <source>密度: %1</source>
        <translation>Density: %1</translation>
    </message>
    <message>
        <source>組成を入力して下さい。</source>
        <translation>Enter a composition.</translation>
    </message>
    <message>
        <source>組成, %1 文字目: %2</source>
        <translation>Composition, character %1: %2</translation>
    </message>
    <message>
        <source>組成: %1</source>
        <translation>Composition: %1</translation>
    </message>
    <message>
        <source>元素の表がありません: %1</source>
        <translation>No elemental table: %1</translation>
    </message>
    <message>
        <source>注意 %1: データで決まらない %2 がカーマの %3 % を担います (%4 MeV)。</source>
        <translation>Note %1: %2, not determined by the data, carry %3 % of the kerma (%4 MeV).</translation>
    </message>
    <message>
        <source>注意 %1: 1 sd が %2 % (%3 MeV) で、10 % を超えます。</source>
        <translation>Note %1: 1 sd is %2 % (%3 MeV), more than 10 %.</translation>
    </message>
    <message>
        <source>粗い表です。タイトルは「%1」になります。</source>
        <translation>A rough table: its title will be “%1”.</translation>
    </message>
    <message>
        <source>%1 はフォルダです。別のタイトルにして下さい。</source>
        <translation>%1 is a folder. Choose another title.</translation>
    </message>
    <message>
        <source>%1 は既にあります。
置き換えますか?</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>表を %1 に保存できません。
%2</source>
        <translation>Cannot save the table to %1.
%2</translation>
    </message>
    <message>
        <source>表の組成を %1 に保存できません (表は保存しました)。
%2</source>
        <translation>Cannot save the table&apos;s composition to %1 (the table is saved).
%2</translation>
    </message>
    <message>
        <source>%1 の 1 点 (%2 MeV)</source>
        <translation>%1 at 1 energy (%2 MeV)</translation>
    </message>
    <message>
        <source>%1 の %2 点 (%3 MeV)</source>
        <translation>%1 at %2 energies (%3 MeV)</translation>
    </message>
    <message>
        <source>組成: 元素の表では %1 でカーマファクターが 0 のため、計算したカーマファクターがそこで正になりません。</source>
        <translation>Composition: the tables leave the elemental kerma factor at 0 for %1, so the computed kerma factor is not positive there.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>RatioChart</name>
    <message>
        <source>… ほか %1 本</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>%1 (基準 = 1)</source>
        <translation>%1 (reference = 1)</translation>
    </message>
</context>
<context>
    <name>RatioWindow</name>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>基準の曲線</source>
        <translation>Reference curve</translation>
    </message>
    <message>
        <source>他の曲線をこの曲線で割ります</source>
        <translation>The other curves are divided by this one</translation>
    </message>
    <message>
        <source>比の注意</source>
        <translation>Note on the ratios</translation>
    </message>
    <message>
        <source>このウィンドウを閉じます (Esc, Ctrl+W)</source>
        <translation>Closes this window (Esc, Ctrl+W)</translation>
    </message>
    <message>
        <source>比のグラフ: 曲線がありません</source>
        <translation>Ratio chart: no curve</translation>
    </message>
    <message>
        <source>%1 に対する比のグラフ、エネルギー (MeV) 対 比: %2</source>
        <translation>Chart of ratios to %1, ratio against energy (MeV): %2</translation>
    </message>
    <message>
        <source>比を表示</source>
        <translation>Ratios</translation>
    </message>
    <message>
        <source>基準:</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>比のグラフ</source>
        <translation>Ratio chart</translation>
    </message>
    <message>
        <source>Ctrl+C で比を全桁でコピーします (タブ区切り)。右クリックで保存。</source>
        <translation>Ctrl+C copies the ratios in full precision (tab-separated). Right-click to save.</translation>
    </message>
    <message>
        <source>比をコピー</source>
        <translation>Copy ratios</translation>
    </message>
    <message>
        <source>%1: 比がありません</source>
        <translation>%1: no ratio</translation>
    </message>
    <message>
        <source>曲線が描画されていません。</source>
        <translation>No curve is plotted.</translation>
    </message>
    <message>
        <source>%1 に対する比</source>
        <translation>Ratio to %1</translation>
    </message>
    <message>
        <source>比</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>グラフを %1 に保存できません。
%2</source>
        <translation>Cannot save the chart to %1.
%2</translation>
    </message>
    <message>
        <source>比_%1</source>
        <translation>ratio_%1</translation>
    </message>
    <message>
        <source>比のグラフを保存</source>
        <translation>Save the ratio chart</translation>
    </message>
    <message>
        <source>グラフを保存…</source>
        <translation>Save chart…</translation>
    </message>
    <message>
        <source>PNG 画像…</source>
        <translation>PNG image…</translation>
    </message>
    <message>
        <source>SVG 画像…</source>
        <translation>SVG image…</translation>
    </message>
    <message>
        <source>PDF 文書…</source>
        <translation>PDF document…</translation>
    </message>
</context>
<context>
    <name>ValueReading</name>
    <message>
        <source>ポインタの値を表示</source>
        <translation>Show values at the pointer</translation>
    </message>
    <message>
        <source>1 sd の帯を表示</source>
        <translation>Show 1-sd bands</translation>
    </message>
    <message>
        <source>値を読む…</source>
        <translation>Read values…</translation>
    </message>
    <message>
        <source>比を表示…</source>
        <translation>Show ratios…</translation>
    </message>
    <message>
        <source>%1には、先に曲線を描画して下さい。</source>
        <translation>Plot a curve first to %1.</translation>
    </message>
    <message>
        <source>値を読む</source>
        <translation>read values</translation>
    </message>
    <message>
        <source>比を表示する</source>
        <translation>show ratios</translation>
    </message>
    <message>
        <source>中性子場で平均…</source>
        <translation>Average over a neutron field…</translation>
    </message>
    <message>
        <source>中性子場で平均する</source>
        <translation>average over a neutron field</translation>
    </message>
</context>
<context>
    <name>ValuesWindow</name>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>入力の問題</source>
        <translation>Problem with the energies</translation>
    </message>
    <message>
        <source>値の表</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>このウィンドウを閉じます (Esc, Ctrl+W)</source>
        <translation>Closes this window (Esc, Ctrl+W)</translation>
    </message>
    <message>
        <source>%1 行 (エネルギー) × %2 列 (曲線)</source>
        <translation>%1 rows (energies) by %2 columns (curves)</translation>
    </message>
    <message>
        <source>値を読む</source>
        <translation>Read values</translation>
    </message>
    <message>
        <source>エネルギー (MeV) を入力して下さい。空白、コンマ、改行で区切って幾つでも。</source>
        <translation>Enter energies in MeV, as many as you like, separated by blanks, commas or lines.</translation>
    </message>
    <message>
        <source>Ctrl+C で表を全桁でコピーします (タブ区切り)。</source>
        <translation>Ctrl+C copies the table in full precision (tab-separated).</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>エネルギー (MeV)</source>
        <translation>Energy (MeV)</translation>
    </message>
    <message>
        <source>%1 は表の範囲 (%2 ～ %3) の外です。外挿はしません。</source>
        <translation>%1 is outside the table&apos;s range (%2 to %3); values are not extrapolated.</translation>
    </message>
    <message>
        <source>%1 の点 %2 (%3) のカーマファクターが正の数ではありません: %4</source>
        <translation>The kerma factor of %1 at point %2 (%3) is not a positive number: %4</translation>
    </message>
    <message>
        <source>%1 での比 %2 / %3 は数の範囲を超えます。</source>
        <translation>At %1 the ratio %2 / %3 is outside the range of numbers.</translation>
    </message>
    <message>
        <source>エネルギーが正の数ではありません: %1</source>
        <translation>The energy is not a positive number: %1</translation>
    </message>
    <message>
        <source>表のエネルギーが増加していません: 点 %1 (%2)</source>
        <translation>The table&apos;s energies do not rise: point %1 (%2)</translation>
    </message>
    <message>
        <source>表の点 %1 のエネルギーが正の数ではありません: %2</source>
        <translation>The energy of the table&apos;s point %1 is not a positive number: %2</translation>
    </message>
    <message>
        <source>表に点がありません。</source>
        <translation>The table has no points.</translation>
    </message>
    <message>
        <source>表のエネルギー %1 個とカーマファクター %2 個の数が合いません。</source>
        <translation>The table has %1 energies but %2 kerma factors.</translation>
    </message>
    <message>
        <source>%1 行目 %2 文字目</source>
        <translation>line %1, character %2</translation>
    </message>
    <message>
        <source>%1 文字目</source>
        <translation>character %1</translation>
    </message>
    <message>
        <source>エネルギーがありません。</source>
        <translation>No energy.</translation>
    </message>
    <message>
        <source>%1: 「%2」は数ではありません。</source>
        <translation>%1: &quot;%2&quot; is not a number.</translation>
    </message>
    <message>
        <source>%1: 「%2」は正の数ではありません。</source>
        <translation>%1: &quot;%2&quot; is not a positive number.</translation>
    </message>
    <message>
        <source>%1: 「%2」は小さすぎて 0 になります。</source>
        <translation>%1: &quot;%2&quot; is so small that it reads as 0.</translation>
    </message>
    <message>
        <source>%1: 「%2」は大きすぎます。</source>
        <translation>%1: &quot;%2&quot; is too large.</translation>
    </message>
</context>
<context>
    <name>FieldWindow</name>
    <message>
        <source>線のエネルギー</source>
        <translation>Energy of the line</translation>
    </message>
    <message>
        <source>温度をエネルギーで表した値 (既定 2.53E-08 MeV、293.6 K)</source>
        <translation>Temperature as an energy (2.53E-08 MeV, 293.6 K, by default)</translation>
    </message>
    <message>
        <source>スペクトルの温度 (Cf-252 では 1.42 MeV)</source>
        <translation>Temperature of the spectrum (1.42 MeV for Cf-252)</translation>
    </message>
    <message>
        <source>温度パラメーター a</source>
        <translation>Temperature parameter a</translation>
    </message>
    <message>
        <source>形のパラメーター b</source>
        <translation>Shape parameter b</translation>
    </message>
    <message>
        <source>下限のエネルギー</source>
        <translation>Lowest energy</translation>
    </message>
    <message>
        <source>上限のエネルギー</source>
        <translation>Highest energy</translation>
    </message>
    <message>
        <source>単色 (単一エネルギー)</source>
        <translation>Mono-energetic line</translation>
    </message>
    <message>
        <source>熱中性子 (マクスウェル分布)</source>
        <translation>Thermal (Maxwellian)</translation>
    </message>
    <message>
        <source>核分裂 (マクスウェル型)</source>
        <translation>Fission (Maxwellian)</translation>
    </message>
    <message>
        <source>核分裂 (ワット型)</source>
        <translation>Fission (Watt)</translation>
    </message>
    <message>
        <source>レサジー一様 (1/E)</source>
        <translation>Flat in lethargy (1/E)</translation>
    </message>
    <message>
        <source>スペクトル ファイル</source>
        <translation>Spectrum file</translation>
    </message>
    <message>
        <source>中性子場で平均</source>
        <translation>Average over a neutron field</translation>
    </message>
    <message>
        <source>描画中の曲線のカーマ係数を中性子スペクトルで平均します。</source>
        <translation>Averages the kerma factors of the plotted curves over a neutron spectrum.</translation>
    </message>
    <message>
        <source>中性子スペクトル</source>
        <translation>Neutron spectrum</translation>
    </message>
    <message>
        <source>ファイルから…</source>
        <translation>From a file…</translation>
    </message>
    <message>
        <source>スペクトルの形</source>
        <translation>Form of the spectrum</translation>
    </message>
    <message>
        <source>組み込みの形を選ぶか、ファイルからスペクトルを読みます。</source>
        <translation>Choose a built-in form, or read a spectrum from a file.</translation>
    </message>
    <message>
        <source>形(&amp;S):</source>
        <translation>&amp;Spectrum:</translation>
    </message>
    <message>
        <source>ファイルを開く(&amp;O)…</source>
        <translation>&amp;Open file…</translation>
    </message>
    <message>
        <source>スペクトル ファイルを開く</source>
        <translation>Open a spectrum file</translation>
    </message>
    <message>
        <source>群ごとのフルエンス (E 下限, E 上限, フルエンス) を書いたファイルを読みます。</source>
        <translation>Reads a file of group fluences (E low, E high, fluence).</translation>
    </message>
    <message>
        <source>平均に使うスペクトル</source>
        <translation>Spectrum averaged over</translation>
    </message>
    <message>
        <source>スペクトルの問題</source>
        <translation>Problem with the spectrum</translation>
    </message>
    <message>
        <source>基準の曲線</source>
        <translation>Reference curve</translation>
    </message>
    <message>
        <source>比の列はこの曲線の平均に対する比です。</source>
        <translation>The ratio column is each average divided by this curve's average.</translation>
    </message>
    <message>
        <source>基準(&amp;R):</source>
        <translation>&amp;Reference:</translation>
    </message>
    <message>
        <source>曲線</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>平均 K̄ (Gy m²)</source>
        <translation>Average K̄ (Gy m²)</translation>
    </message>
    <message>
        <source>基準との比</source>
        <translation>Ratio to reference</translation>
    </message>
    <message>
        <source>平均の表</source>
        <translation>Table of averages</translation>
    </message>
    <message>
        <source>曲線ごとの場の平均カーマ係数、基準との比、計算で求めた表では 1 sd。Ctrl+C で全桁をコピーします。</source>
        <translation>Each curve's kerma factor averaged over the field, its ratio to the reference and, for a computed table, its 1 sd. Ctrl+C copies it in full precision.</translation>
    </message>
    <message>
        <source>注記</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>スペクトルのグラフ</source>
        <translation>Spectrum chart</translation>
    </message>
    <message>
        <source>単位レサジーあたりのスペクトル E·φ(E) (黒) と、その後ろに淡色で描画中の曲線のカーマ係数 (対数目盛)。</source>
        <translation>The spectrum per unit lethargy, E·φ(E) (black), with the plotted curves' kerma factors faintly behind it (log scale).</translation>
    </message>
    <message>
        <source>Ctrl+C で表を全桁でコピーします (タブ区切り)。淡色の線は各曲線のカーマ係数 (対数目盛) です。</source>
        <translation>Ctrl+C copies the table in full precision (tab-separated). The faint lines are the curves' kerma factors (log scale).</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>このウィンドウを閉じます (Esc)。</source>
        <translation>Closes this window (Esc).</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>パラメーター %1 (%2)</source>
        <translation>Parameter %1 (%2)</translation>
    </message>
    <message>
        <source>%1: 「%2」は数ではありません。</source>
        <translation>%1: “%2” is not a number.</translation>
    </message>
    <message>
        <source>このパラメーターではスペクトルを作れません: %1</source>
        <translation>These parameters make no spectrum: %1</translation>
    </message>
    <message>
        <source>スペクトル (*.txt *.csv *.dat *.tsv);;すべてのファイル (*)</source>
        <translation>Spectra (*.txt *.csv *.dat *.tsv);;All files (*)</translation>
    </message>
    <message>
        <source>スペクトル ファイルを読めません: %1</source>
        <translation>Cannot read the spectrum file: %1</translation>
    </message>
    <message>
        <source>ファイル: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>単色: 全フルエンスが %1 MeV</source>
        <translation>Mono-energetic: all fluence at %1 MeV</translation>
    </message>
    <message>
        <source>熱中性子: φ(E) ∝ E·exp(−E/kT)、kT = %1 MeV</source>
        <translation>Thermal: φ(E) ∝ E·exp(−E/kT), kT = %1 MeV</translation>
    </message>
    <message>
        <source>核分裂: φ(E) ∝ √E·exp(−E/T)、T = %1 MeV</source>
        <translation>Fission: φ(E) ∝ √E·exp(−E/T), T = %1 MeV</translation>
    </message>
    <message>
        <source>ワット型: φ(E) ∝ exp(−E/a)·sinh(√(b·E))、a = %1 MeV、b = %2 1/MeV</source>
        <translation>Watt: φ(E) ∝ exp(−E/a)·sinh(√(b·E)), a = %1 MeV, b = %2 1/MeV</translation>
    </message>
    <message>
        <source>レサジー一様: φ(E) ∝ 1/E、%1 ～ %2 MeV</source>
        <translation>Flat in lethargy: φ(E) ∝ 1/E, %1 to %2 MeV</translation>
    </message>
    <message>
        <source>%1: %2 群、%3 ～ %4 MeV</source>
        <translation>%1: %2 groups, %3 to %4 MeV</translation>
    </message>
    <message>
        <source>%1: 平均できません (%2)</source>
        <translation>%1: no average (%2)</translation>
    </message>
    <message>
        <source>%1: フルエンスがすべて表の最高エネルギー %2 より上にあります。</source>
        <translation>%1: all the fluence lies above the table's last energy, %2.</translation>
    </message>
    <message>
        <source>%1 との比</source>
        <translation>Ratio to %1</translation>
    </message>
    <message>
        <source>%1: フルエンスの %2 % が表の最高エネルギー %3 より上にあり、平均から除いています。</source>
        <translation>%1: %2 % of the fluence lies above the table's last energy, %3, and is left out of the average.</translation>
    </message>
    <message>
        <source>表の最初のエネルギー (%1) より下では k を 1/v (E^−1/2) で延長しています (フルエンスの %2 %)。</source>
        <translation>Below the table's first energy (%1) k is extended as 1/v (E^−1/2) (%2 % of the fluence).</translation>
    </message>
    <message>
        <source>表の最初のエネルギーより下では k を 1/v (E^−1/2) で延長します。</source>
        <translation>Below the table's first energy k is extended as 1/v (E^−1/2).</translation>
    </message>
    <message>
        <source>曲線が描画されていません。</source>
        <translation>No curve is plotted.</translation>
    </message>
</context>
<context>
    <name>SpectrumChart</name>
    <message>
        <source>単色線源 (縦線)</source>
        <translation>Mono-energetic line (vertical)</translation>
    </message>
    <message>
        <source>E·φ(E)、単位レサジーあたり (規格化)</source>
        <translation>E·φ(E) per unit lethargy (normalised)</translation>
    </message>
</context>
<context>
    <name>ViewerSettings</name>
    <message>
        <source>FIFO (名前付きパイプ)</source>
        <translation>a FIFO</translation>
    </message>
    <message>
        <source>キャラクタデバイス</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>ブロックデバイス</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>ソケット</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>特殊なファイル</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>設定ファイル %1 は%2で、通常のファイルではないため読みません。既定の設定で始め、今回は設定を保存しません。</source>
        <translation>the settings file %1 is %2, not a regular file, so it is not read: the viewer starts with its defaults and keeps no settings this run</translation>
    </message>
</context>
<context>
    <name>PointerReadout</name>
    <message>
        <source>… ほか %1 本</source>
        <translation>… and %1 more</translation>
    </message>
</context>
<context>
    <name>AccessibleText</name>
    <message>
        <source>赤</source>
        <translation>red</translation>
    </message>
    <message>
        <source>青</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>濃緑</source>
        <translation>dark green</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>black</translation>
    </message>
    <message>
        <source>エネルギーに対する中性子カーマファクター、両対数: 1.0E-08 ～ 1.0E+02 MeV、1.0E-20 ～ 1.0E-13 Gy m²</source>
        <translation>Neutron kerma factor against energy, log-log: 1.0E-08 to 1.0E+02 MeV, 1.0E-20 to 1.0E-13 Gy m²</translation>
    </message>
    <message>
        <source>%1 (%2色)</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>曲線: %1</source>
        <translation>curves: %1</translation>
    </message>
</context>
<context>
    <name>MessageWording</name>
    <message>
        <source>化学式が空です</source>
        <translation>the formula is empty</translation>
    </message>
    <message>
        <source>化学式が %1 文字より長くなっています</source>
        <translation>the formula is longer than %1 characters</translation>
    </message>
    <message>
        <source>%1 より大きい個数</source>
        <translation>count larger than %1</translation>
    </message>
    <message>
        <source>個数が 0 です</source>
        <translation>a count of 0</translation>
    </message>
    <message>
        <source>0 で始まる個数: 「%1」</source>
        <translation>a count starting with 0: "%1"</translation>
    </message>
    <message>
        <source>知らない元素記号「%1」(「%2」のことですか?)</source>
        <translation>unknown element symbol "%1" (did you mean "%2"?)</translation>
    </message>
    <message>
        <source>知らない元素記号「%1」</source>
        <translation>unknown element symbol "%1"</translation>
    </message>
    <message>
        <source>括弧の入れ子が %1 段より深くなっています</source>
        <translation>parentheses nested deeper than %1</translation>
    </message>
    <message>
        <source>「)」に対応する「(」がありません</source>
        <translation>")" closes no parenthesis</translation>
    </message>
    <message>
        <source>括弧の中が空です</source>
        <translation>empty parentheses</translation>
    </message>
    <message>
        <source>前に元素も括弧もない個数</source>
        <translation>a count with no element or group before it</translation>
    </message>
    <message>
        <source>「%1」: 元素記号は大文字で始まります</source>
        <translation>"%1": element symbols start with a capital letter</translation>
    </message>
    <message>
        <source>余分な文字「%1」</source>
        <translation>stray character "%1"</translation>
    </message>
    <message>
        <source>「(」が閉じていません</source>
        <translation>"(" is not closed</translation>
    </message>
    <message>
        <source>%1 の個数が大きすぎます</source>
        <translation>the count of %1 is too large</translation>
    </message>
    <message>
        <source>一覧が %1 文字より長くなっています</source>
        <translation>the list is longer than %1 characters</translation>
    </message>
    <message>
        <source>質量分率の一覧が空です</source>
        <translation>the list of mass fractions is empty</translation>
    </message>
    <message>
        <source>区切りの間に項目がありません</source>
        <translation>an empty entry between two separators</translation>
    </message>
    <message>
        <source>前に元素記号のない数 (小数点は「,」でなく「.」で書いて下さい)</source>
        <translation>a number with no element symbol before it (write decimals with ".", not ",")</translation>
    </message>
    <message>
        <source>前に元素記号のない数</source>
        <translation>a number with no element symbol before it</translation>
    </message>
    <message>
        <source>%1 が 2 度あります (最初は %2 文字目)</source>
        <translation>%1 is listed twice (first at position %2)</translation>
    </message>
    <message>
        <source>%1 の分率がありません</source>
        <translation>%1 has no fraction</translation>
    </message>
    <message>
        <source>%1 と分率の間には空白かコロンが要ります</source>
        <translation>%1 and its fraction need a blank or a colon between them</translation>
    </message>
    <message>
        <source>%1 の分率が数ではありません: 「%2」</source>
        <translation>the fraction of %1 is not a number: "%2"</translation>
    </message>
    <message>
        <source>%1 の分率が数ではありません</source>
        <translation>the fraction of %1 is not a number</translation>
    </message>
    <message>
        <source>%1 の分率が %2 文字より長くなっています</source>
        <translation>the fraction of %1 is longer than %2 characters</translation>
    </message>
    <message>
        <source>%1 の分率が範囲外です: %2</source>
        <translation>the fraction of %1 is out of range: %2</translation>
    </message>
    <message>
        <source>%1 の分率が負です: %2</source>
        <translation>the fraction of %1 is negative: %2</translation>
    </message>
    <message>
        <source>分率の和が 1 (許容 %2) でなく %1 です。百分率のようです: 10.1 でなく 0.101 と書いて下さい</source>
        <translation>the fractions sum to %1, not 1 (within %2); they look like percentages: write 0.101, not 10.1</translation>
    </message>
    <message>
        <source>分率の和が 1 (許容 %2) でなく %1 です</source>
        <translation>the fractions sum to %1, not 1 (within %2)</translation>
    </message>
    <message>
        <source>組成に元素がありません</source>
        <translation>the composition names no element</translation>
    </message>
    <message>
        <source>%1 の元素のカーマファクターがありません (データにあるのは %2 だけです)</source>
        <translation>no elemental kerma factor for %1 (the data give factors for %2 only)</translation>
    </message>
    <message>
        <source>組成の質量が 0 です</source>
        <translation>the composition has no mass</translation>
    </message>
    <message>
        <source>%1 MeV で計算したカーマファクターが %2 で、正の数ではありません</source>
        <translation>the computed kerma factor at %1 MeV is %2, not a positive number</translation>
    </message>
    <message>
        <source>タイトルが空です</source>
        <translation>the title is empty</translation>
    </message>
    <message>
        <source>タイトルの %1 文字目が正しい文字ではありません</source>
        <translation>the title is not valid text at position %1</translation>
    </message>
    <message>
        <source>タイトルの %2 文字目に改行か制御文字 (U+%1) があります</source>
        <translation>the title holds a line end or control character (U+%1) at position %2</translation>
    </message>
    <message>
        <source>タイトルが %1 バイトより長くなっています</source>
        <translation>the title is longer than %1 bytes</translation>
    </message>
    <message>
        <source>タイトル「%1」からはファイル名が作れません</source>
        <translation>the title "%1" leaves nothing to name a file with</translation>
    </message>
    <message>
        <source>タイトルから作るファイル名が %1 バイトになります。%2 バイトまでです</source>
        <translation>the file name the title gives would be %1 bytes long; at most %2 are allowed</translation>
    </message>
    <message>
        <source>密度 (g/cm³) は正の有限な数でなければなりません。%1 ではいけません</source>
        <translation>the density must be a positive finite number (g/cm³), not %1</translation>
    </message>
    <message>
        <source>「%1」は数ではありません (1.05 のように「.」で書いて下さい)</source>
        <translation>"%1" is not a number (write it with ".", as 1.05)</translation>
    </message>
    <message>
        <source>空です</source>
        <translation>is empty</translation>
    </message>
    <message>
        <source>タイトル行が %1 バイトより長くなっています</source>
        <translation>has a title line longer than %1 bytes</translation>
    </message>
    <message>
        <source>開けません: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>読めません: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>通常のファイルではありません (フォルダです)</source>
        <translation>is not a regular file (it is a directory)</translation>
    </message>
    <message>
        <source>通常のファイルではありません (名前付きパイプです)</source>
        <translation>is not a regular file (it is a named pipe)</translation>
    </message>
    <message>
        <source>通常のファイルではありません (デバイスです)</source>
        <translation>is not a regular file (it is a device)</translation>
    </message>
    <message>
        <source>通常のファイルではありません (ソケットです)</source>
        <translation>is not a regular file (it is a socket)</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>%1 の後で終わっています。%2</source>
        <translation>ends after %1; %2</translation>
    </message>
    <message>
        <source>%1 が空です</source>
        <translation>%1 is empty</translation>
    </message>
    <message>
        <source>%1 の引用符が %2 バイト以内で閉じていません</source>
        <translation>%1 has no closing quote within %2 bytes</translation>
    </message>
    <message>
        <source>%1 の引用符が閉じていません</source>
        <translation>%1 has no closing quote</translation>
    </message>
    <message>
        <source>%1 の閉じた引用符の後に文字があります: %2</source>
        <translation>%1 has text after its closing quote: %2</translation>
    </message>
    <message>
        <source>%1 が %2 バイトより長くなっています</source>
        <translation>%1 is longer than %2 bytes</translation>
    </message>
    <message>
        <source>%1 が正ではありません: %2 (倍精度には小さすぎ、0 になります)</source>
        <translation>%1 is not positive: %2 (too small for a double, rounds to 0)</translation>
    </message>
    <message>
        <source>%1 が正ではありません: %2</source>
        <translation>%1 is not positive: %2</translation>
    </message>
    <message>
        <source>%1 が範囲外です: %2 (倍精度には大きすぎます)</source>
        <translation>%1 is out of range: %2 (too large for a double)</translation>
    </message>
    <message>
        <source>%1 が数ではありません: %2</source>
        <translation>%1 is not a number: %2</translation>
    </message>
    <message>
        <source>読み手のいない名前付きパイプです</source>
        <translation>it is a FIFO that nothing reads from</translation>
    </message>
    <message>
        <source>ソケットです。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです</source>
        <translation>it is a socket; only regular files, character devices and FIFOs are written</translation>
    </message>
    <message>
        <source>ブロックデバイスです。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです</source>
        <translation>it is a block device; only regular files, character devices and FIFOs are written</translation>
    </message>
    <message>
        <source>通常のファイルではありません。書き込むのは通常のファイル、キャラクターデバイスと名前付きパイプだけです</source>
        <translation>it is not a regular file; only regular files, character devices and FIFOs are written</translation>
    </message>
    <message>
        <source>内容を書き込めませんでした</source>
        <translation>the content could not be written</translation>
    </message>
    <message>
        <source>タイトル行</source>
        <translation>the title line</translation>
    </message>
    <message>
        <source>フィールド 1 (密度)</source>
        <translation>field 1 (density)</translation>
    </message>
    <message>
        <source>フィールド %1 (%2 組目のエネルギー)</source>
        <translation>field %1 (energy of pair %2)</translation>
    </message>
    <message>
        <source>フィールド %1 (%2 組目のカーマファクター)</source>
        <translation>field %1 (kerma factor of pair %2)</translation>
    </message>
    <message>
        <source>フィールド 1 (密度) が要ります</source>
        <translation>field 1 (density) is needed</translation>
    </message>
    <message>
        <source>%1 個のフィールドが要ります</source>
        <translation>%1 fields are needed</translation>
    </message>
    <message>
        <source>%1, %2 行目: %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>ファイルを開けませんでした: %1</source>
        <translation>could not open the file: %1</translation>
    </message>
    <message>
        <source>内容を書き込めませんでした: %1</source>
        <translation>could not write the content: %1</translation>
    </message>
    <message>
        <source>書き込みを終えられませんでした: %1</source>
        <translation>could not finish writing: %1</translation>
    </message>
</context>
</TS>
