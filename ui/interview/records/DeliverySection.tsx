import { BulletList, DetailSection } from '../../../core/display';
import { answerLengthText, deliveryFacts } from './deliveryRules';
import type { Delivery } from './interviewRecord';

/** Speaking rate, filler words and answer lengths of a voice or video run. */
export function DeliverySection({ delivery }: { delivery: Delivery }) {
  return (
    <DetailSection heading="表达节奏">
      <dl className="records-delivery-facts">
        {deliveryFacts(delivery).map((fact) => (
          <div key={fact.label}>
            <dt>{fact.label}</dt>
            <dd>{fact.value}</dd>
          </div>
        ))}
      </dl>
      {delivery.answers.length > 0 && (
        <table className="records-delivery-table">
          <thead>
            <tr>
              <th>回答</th>
              <th>字数</th>
              <th>用时</th>
              <th>语速</th>
              <th>口头语</th>
              <th>篇幅</th>
            </tr>
          </thead>
          <tbody>
            {delivery.answers.map((answer) => (
              <tr key={answer.index}>
                <td>第 {answer.index} 次</td>
                <td>{answer.characters}</td>
                <td>{answer.seconds} 秒</td>
                <td>{Math.round(answer.chars_per_minute)} 字/分钟</td>
                <td>{answer.fillers}</td>
                <td>{answerLengthText(answer.length)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <BulletList items={delivery.tips} />
    </DetailSection>
  );
}
