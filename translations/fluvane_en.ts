<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Form1</name>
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
</context>
<context>
    <name>CompositionDialog</name>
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
</context>
<context>
    <name>RatioChart</name>
    <message>
        <source>%1 (基準 = 1)</source>
        <translation>%1 (reference = 1)</translation>
    </message>
</context>
<context>
    <name>RatioWindow</name>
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
</context>
<context>
    <name>ValuesWindow</name>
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
        <source>%1 の点 %2 (%3) のカーマ係数が正の数ではありません: %4</source>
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
        <source>表のエネルギー %1 個とカーマ係数 %2 個の数が合いません。</source>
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
</TS>
